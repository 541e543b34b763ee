// The engine of a build that carries only our own player (Windows, the web page): the environment does not
// choose another.
#include "platform/module_player.h"

ModuleEngine EngineFromEnvironment() { return ModuleEngine::Own; }

std::unique_ptr<SongEngine> LoadSongEngine(const std::vector<unsigned char>& bytes, int sampleRate, ModuleEngine,
                                           std::string* error) {
    return LoadOwnSongEngine(bytes, sampleRate, error);
}
