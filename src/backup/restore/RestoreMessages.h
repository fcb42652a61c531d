#pragma once

#include "RestoreOutcome.h"

namespace backup {

// The texts that tell a clerk why a restore stopped, shared by the program and the command-line
// companion. Templates in UTF-8 with "%1" for the outcome's detail and "%2" for the closing line;
// the program runs them through its translation first.
class RestoreMessages
{
public:
    // The template for outcome's failure; "" for none.
    static const char* failureTemplate(const RestoreOutcome& outcome);
    // The closing line: the folder did not change, or which files could not be put back.
    static const char* unchanged();
    static const char* notPutBack(); // "%1": the files, separated by ", "
    static const char* done();       // "%1": the count
    static const char* keptFolder(); // "%1": the folder
    // A restore found cut short at start: "%1" the number of files put back / the files that were not.
    static const char* interruptedUndone();
    static const char* interruptedNotUndone();

    // The whole failure text with the parts filled in (for callers without a translation).
    static std::string failureText(const RestoreOutcome& outcome);
    static std::string fill(std::string text, const std::string& first, const std::string& second = {});
};

} // namespace backup
