// Our own player behind the module player core, which every build carries.
#include "platform/module_player.h"
#include "player/xm_player.h"

namespace {

// Our player reports the row of the next frame itself, and knows when its course goes round again.
class OwnSongEngine : public SongEngine {
public:
    explicit OwnSongEngine(std::unique_ptr<player::XmPlayer> loaded) : own(std::move(loaded)) {}
    void Render(std::int16_t* interleaved, std::size_t frames) override { own->Render16(interleaved, frames); }
    int Order() const override { return own->Order(); }
    int Row() const override { return own->Row(); }
    bool Repeated() const override { return own->CourseRepeated(); }
    bool PlaysNothing() const override { return own->PlaysNothing(); }

private:
    std::unique_ptr<player::XmPlayer> own;
};

}  // namespace

std::unique_ptr<SongEngine> LoadOwnSongEngine(const std::vector<unsigned char>& bytes, int sampleRate,
                                              std::string* error) {
    std::string why;
    auto own = player::XmPlayer::Load(bytes.data(), bytes.size(), sampleRate, &why);
    if (!own) {
        if (error) *error = "it is not a module our player reads (" + why + ")";
        return nullptr;
    }
    return std::make_unique<OwnSongEngine>(std::move(own));
}
