// LZW packing: the encoder side of the show's expansion, defining codes in the same order it does.
#include "tools/zpk/lzw_pack.h"

#include <memory>

#include "assets/lzw.h"

namespace {

const std::uint16_t NoCode = 0;  // code 0 is never a child: children are 256 or more

class CodeWriter {
public:
    explicit CodeWriter(std::vector<std::uint8_t>& out) : out(out) {}
    void Write(unsigned code) {
        bits = bits << 12 | code;
        count += 12;
        while (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    void Finish() {
        if (count > 0) out.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
    }

private:
    std::vector<std::uint8_t>& out;
    std::uint32_t bits = 0;
    int count = 0;
};

}  // namespace

std::vector<std::uint8_t> PackLZW(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> packed;
    if (data.empty()) return packed;
    packed.reserve(data.size() / 2 + 16);
    // children[code * 256 + byte]: the code of the string "code's string + byte", or NoCode.
    std::unique_ptr<std::uint16_t[]> children(new std::uint16_t[(LZWEndCode + 1) * 256]());
    CodeWriter writer(packed);
    unsigned nextCode = LZWFirstDefinedCode;
    unsigned current = data[0];
    for (std::size_t i = 1; i < data.size(); ++i) {
        const std::uint8_t byte = data[i];
        const std::uint16_t child = children[current * 256 + byte];
        if (child != NoCode) {
            current = child;
            continue;
        }
        writer.Write(current);
        if (nextCode <= LZWLastDefinedCode) children[current * 256 + byte] = static_cast<std::uint16_t>(nextCode++);
        current = byte;
    }
    writer.Write(current);
    writer.Write(LZWEndCode);
    writer.Write(0);  // lets the reader's look-ahead stay within the file and its closing byte
    writer.Finish();
    return packed;
}
