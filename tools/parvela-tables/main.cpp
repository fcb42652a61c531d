/*
 * Dispatches the command line: label commands and ocr go to their own code when it is built in,
 * and every other command goes to Commands::run. If writing to standard output failed, that
 * failure overrides the command's own status.
 */
#include "Commands.h"
#ifdef PARVELA_TABLES_OCR
#include "OcrCommand.h"
#include "ocr/EngineThreads.h"
#endif

#ifdef PARVELA_TABLES_LABELS
#include "LabelCommands.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Commands that run the program's own Qt code exist only where the program is built.
    const std::string command = args.empty() ? std::string() : args[0];
    int status;
#ifdef PARVELA_TABLES_LABELS
    if (LabelCommands::handles(command)) {
        status = LabelCommands::run(argc, argv, args, std::cout, std::cerr);
    } else
#endif
#ifdef PARVELA_TABLES_OCR
        if (command == "ocr") {
        ocr::restartWithOneEngineThread(argv);
        // Unlike the label commands, ocr receives the words after its name, not the whole argument
        // list.
        status = OcrCommand::run({args.begin() + 1, args.end()}, std::cout, std::cerr);
    } else
#endif
    {
        status = Commands::run(args, std::cout, std::cerr);
    }
    // Flushing first puts any buffered write error into the stream state, so an output failure
    // turns even a successful run into Failure.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "parvela-tables: writing the output failed\n";
        return Commands::Failure;
    }
    return status;
}
