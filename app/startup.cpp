// Start-up: the fixed GL state, the pictures, the sound, the meshes, the camera's start values, the song, the gate.
#include "app/app.h"
#include "assets/asset_set.h"
#include "assets/lzw.h"
#include "mesh/generators.h"
#include "music/music_module.h"
#include "music/song_clock.h"
#include "render/camera.h"
#include "show/show_state.h"

// The song, by relative path: it is looked up from the working directory.
const char* const SongFile = "plonkk.xm";

Mesh* CubeMesh = nullptr;
Mesh* SphereMesh = nullptr;

void InitShow() {
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_FOG);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_SPHERE_MAP));
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_SPHERE_MAP));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const GLfloat skyBlue[4] = {0.247f, 0.733f, 0.937f, 1.0f};
    glFogfv(GL_FOG_COLOR, skyBlue);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 100.0f);
    glFogf(GL_FOG_END, 200.0f);

    // Every picture is in its texture before the sound starts; no packed file is read afterwards.
    InitLZWTables();
    LoadFont();
    LoadPictures();
    InitSound();
    FreeLZWTables();

    // Both meshes exist before either is built; the generators allocate their storage.
    CubeMesh = new Mesh(Mesh::Quads, 0, 0);
    SphereMesh = new Mesh(Mesh::Triangles, 0, 0);
    BuildCube(CubeMesh, 10.0f);
    BuildSphere(SphereMesh, 10.0f, 40, 10);

    PlaceStartCamera();

    if (!Song.Load(SongFile)) FailSongLoad(SongFile);
    Song.Play();

    ShowReady = 1;
}

void PlaceStartCamera() {
    Camera.eye = Vector3(0.0f, 0.0f, 50.0f);
    Camera.target = Vector3(0.0f, 0.0f, 0.0f);
    Camera.fieldOfView = 100.0f;
    Camera.relativeTarget = false;
}

void ResetShow() {
    WindowWidth = 640;
    WindowHeight = 480;
    DesktopWidth = 0;
    DesktopHeight = 0;
    Fullscreen = false;
    WindowDC = nullptr;
    GLContext = nullptr;
    FrameTimerId = 0;
    CubeMesh = nullptr;
    SphereMesh = nullptr;
    ShowReady = 0;
    SndFreeModule(Song.handle);
    Song.handle = nullptr;
    SongOrder = 0;
    SongRow = 0;
    SongPosition = 0.0f;
    Camera = ViewCamera{};
    FontTexture = 0;
    TunnelTexture = 0;
    for (GLuint& texture : SceneTextures) texture = 0;
    ResetShowState();
}
