// The asset set: which file goes into which texture, at which size, with which alpha treatment.
#include "assets/asset_set.h"

GLuint FontTexture = 0;
GLuint TunnelTexture = 0;
GLuint SceneTextures[10] = {};
