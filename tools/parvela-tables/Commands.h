#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The sub-commands of parvela-tables. Each takes the words after its name, writes its output to out
// and its messages to err, and returns the process exit status: 0 success, 1 the check found
// problems, 2 the command failed (bad usage, a table that cannot be opened, an engine error).
namespace Commands {

constexpr int Success = 0;
constexpr int ProblemsFound = 1;
constexpr int Failure = 2;

int info(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int dump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int sql(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int check(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int repair(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int pack(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int reindex(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int generate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
// restore ARCHIVE DIR [--password-file FILE] | restore --finish DIR (RestoreCommand.cpp)
int restore(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
// verify-history DIR (VerifyHistoryCommand.cpp)
int verifyHistory(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// read-mail FILE.eml [--dir DIR]: the fields a registration would take from the message and the
// files it would store (MailCommand.cpp); 1 when the program would refuse it.
int readMail(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// search DIR QUERY [--book NAME]... [--limit N] (SearchCommand.cpp)
int search(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// Before a command opens a table of dir: a restore cut short there is undone first by a command
// that writes, and named by one that only looks (those never write), so no command works on a
// folder of old and new files mixed. false (told on err) when the command must not go on.
bool readyForTables(const std::string& dir, bool mayWrite, std::ostream& err);

// Picks the sub-command by name; prints usage for "help", nothing or an unknown name.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void usage(std::ostream& out);

} // namespace Commands
