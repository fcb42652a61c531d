#include "Commands.h"
#ifdef PARVELA_TABLES_OCR
#include "OcrCommand.h"
#include "ocr/EngineThreads.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef PARVELA_TABLES_OCR
    const bool ocr = !args.empty() && args[0] == "ocr";
    if (ocr) ocr::restartWithOneEngineThread(argv);
    const int status = ocr ? OcrCommand::run({args.begin() + 1, args.end()}, std::cout, std::cerr)
                           : Commands::run(args, std::cout, std::cerr);
#else
    const int status = Commands::run(args, std::cout, std::cerr);
#endif
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "parvela-tables: writing the output failed\n";
        return Commands::Failure;
    }
    return status;
}
