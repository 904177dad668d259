// SPDX-License-Identifier: MIT
// A program built against the installed library alone: it analyses the
// strategy named on its command line through the public interface and says
// how many files and constants it found, or prints the first error.
#include <korvax/korvax.h>

#if defined(CONSUMER_STANDARD)
static_assert(CONSUMER_STANDARD != 23 || __cplusplus > 202002L,
              "asked for C++23, compiled as C++20: the package chose the mode");
#endif

#include <cstdlib>
#include <iostream>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: consumer SEED FILE\n";
        return 2;
    }
    AI_AddBuiltins();
    korvax::RandomSeed(static_cast<unsigned int>(std::strtoul(argv[1], nullptr, 10)));

    int status = 0;
    try {
        auto strategy = std::make_unique<AI_CStrategy>("Strategy", argv[2], AI_gsSettings);
        strategy->Analyze();
        std::cout << "Files: " << strategy->GetCommandLists().GetCount() << '\n'
                  << "Constants: " << strategy->GetConstants().GetCount() << '\n';
    } catch (CException &e) {
        char text[4096] = "";
        e.GetErrorMessage(text, sizeof text);
        std::cerr << text << '\n';
        status = 1;
    }
    AI_DeleteAll();
    return status;
}
