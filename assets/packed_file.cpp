// The packed file loader: the file is read in one go, given its closing byte, and expanded.
#include "assets/packed_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/lzw.h"
#include "platform/platform.h"

void FailLoad(const char* problem, const char* path, const std::string& advice) {
    const std::string text = std::string("Error: ") + problem + " " + path + ", " + advice + "\n" +
                             "This is a fatal error. Program will now exit.";
    MessageBoxA(nullptr, text.c_str(), "LoadLZWFile error", MB_OK);
    std::exit(1);
}

DataBuffer* LoadLZWFile(const char* path, std::int32_t outputCapacity, std::int32_t inputCapacity) {
    std::FILE* file = std::fopen(HostPath(path).c_str(), "rb");
    if (!file) FailLoad("could not open", path, "the file is missing or may not be read!");

    // One byte more than the capacity allows tells a file that is too large from one that just fits.
    const std::int32_t capacity = inputCapacity > 0 ? inputCapacity : 0;
    DataBuffer* input = NewDataBuffer(capacity + 1);
    const std::size_t length = std::fread(input->data, 1, static_cast<std::size_t>(capacity), file);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) FailLoad("could not read", path, "the file may not be read!");
    // The closing byte repeats the last one and lets the code reader fetch ahead while taking the end code;
    // the count with it must stay below the capacity.
    if (length + 1 > static_cast<std::size_t>(capacity))
        FailLoad("ran out of buffer space while loading", path, "please increase buffersize for this file!");
    input->data[length] = length > 0 ? input->data[length - 1] : 0;
    input->size = static_cast<std::int32_t>(length + 1);

    DataBuffer* output = NewDataBuffer(outputCapacity);
    const LZWResult result = ExpandLZW(input, output);
    ReleaseDataBuffer(input);
    if (result != LZWComplete)
        FailLoad("damaged packed data in", path, std::string("it cannot be unpacked: ") + DescribeLZWResult(result) + "!");
    return output;
}
