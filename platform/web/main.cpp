// The page's program entry: runs the show with Windows' entry arguments and ends with its exit code.
#include <cstdlib>
#include <memory>

#include "platform/platform.h"
#include "platform/web/page.h"
#include "platform/host_files_setup.h"

namespace {

HINSTANCE__* const ProgramInstance = reinterpret_cast<HINSTANCE__*>(0x400000);

}  // namespace

int main() {
    // The show's files came from the page's address, not from the folder the program reads them in.
    const std::unique_ptr<char, decltype(&std::free)> filesAddress(muzu_page_files_address(), &std::free);
    SetDataFolderName(filesAddress.get());
    static char emptyCommandLine[] = "";
    // Each of the show's waits returns to the browser, which resumes the program later from its own event
    // loop, so a value returned from main reaches nobody: the exit code goes to the page through exit().
    std::exit(WinMain(ProgramInstance, nullptr, emptyCommandLine, SW_SHOWDEFAULT));
}
