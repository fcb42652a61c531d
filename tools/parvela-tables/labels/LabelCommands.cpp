/*
 * Implements the labels and read-labels commands, both run inside a windowless QGuiApplication
 * created by run. labels turns options into LabelSheetSettings, validates them and writes a PDF
 * with one label per number. read-labels loads the page images of each file and prints what a
 * LabelReader finds on each page, using a payload form built from a directory's catalogue or one
 * for any book. Both use parse for "--name value" options.
 */
#include "LabelCommands.h"

#include "Commands.h"

#include "dbf/Table.h"
#include "labels/LabelReader.h"
#include "labels/LabelSheet.h"
#include "labels/PageImages.h"
#include "labels/PayloadForm.h"
#include "reports/ReportOutput.h"

#include <QDir>
#include <QGuiApplication>

#include <charconv>
#include <map>
#include <ostream>

namespace LabelCommands {

namespace {

// Splits words into positional ones and "--name value" options of the allowed names.
bool parse(const std::vector<std::string>& words, const std::vector<std::string>& allowed,
           std::vector<std::string>& positional, std::map<std::string, std::string>& options,
           const std::string& command, std::ostream& err)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word not starting with "--" is positional, wherever it stands.
        if (word.rfind("--", 0) != 0) {
            positional.push_back(word);
            continue;
        }
        // An unknown option, or one at the end with no value after it, fails the whole command. A
        // repeated option keeps its last value.
        if (std::find(allowed.begin(), allowed.end(), word) == allowed.end() || i + 1 >= words.size()) {
            err << "parvela-tables " << command << ": unknown option or missing value: " << word << "\n";
            return false;
        }
        options[word] = words[++i];
    }
    return true;
}

bool number(const std::map<std::string, std::string>& options, const std::string& name, double& value,
            std::ostream& err)
{
    const auto found = options.find(name);
    // An absent option leaves value at its default.
    if (found == options.end()) return true;
    const std::string& text = found->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must form the number, so "3x" and "" fail while "3" and "2.5" pass.
    if (ec == std::errc() && end == text.data() + text.size()) return true;
    err << "parvela-tables labels: " << name << " needs a number, not \"" << text << "\"\n";
    return false;
}

int labels(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    if (!parse(words, {"--rows", "--columns", "--width", "--height", "--left", "--top", "--first"},
               positional, options, "labels", err))
        return Commands::Failure;
    if (positional.size() < 2) {
        err << "parvela-tables labels: usage: labels OUT.pdf NUMBER...\n";
        return Commands::Failure;
    }
    labels::LabelSheetSettings settings;
    // Counts are parsed as doubles and then truncated to int, so "--rows 2.7" gives 2 rows.
    double rows = settings.rows;
    double columns = settings.columns;
    double first = settings.firstFree;
    if (!number(options, "--rows", rows, err) || !number(options, "--columns", columns, err) ||
        !number(options, "--width", settings.labelWidth, err) ||
        !number(options, "--height", settings.labelHeight, err) ||
        !number(options, "--left", settings.leftMargin, err) ||
        !number(options, "--top", settings.topMargin, err) || !number(options, "--first", first, err))
        return Commands::Failure;
    settings.rows = int(rows);
    settings.columns = int(columns);
    settings.firstFree = int(first);
    // A non-empty problem text refuses the settings before anything is written.
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        err << "parvela-tables labels: " << problem.toStdString() << "\n";
        return Commands::Failure;
    }
    QStringList numbers;
    // The first positional word is the output path; every later one is a label number.
    for (size_t i = 1; i < positional.size(); ++i)
        numbers << QString::fromStdString(positional[i]);
    const labels::LabelSheet sheet(numbers, settings);
    const QString path = QString::fromStdString(positional[0]);
    if (!reports::ReportOutput::writePdf(sheet, path)) {
        err << "parvela-tables labels: cannot write " << positional[0] << "\n";
        return Commands::Failure;
    }
    out << positional[0] << ": " << numbers.size() << " labels on " << sheet.pageCount() << " sheets\n";
    return Commands::Success;
}

// The forms of the books in dir's catalogue; any book's form without a folder.
bool payloadForm(const std::map<std::string, std::string>& options, std::optional<labels::PayloadForm>& form,
                 std::ostream& err)
{
    const auto dir = options.find("--dir");
    if (dir == options.end()) {
        // Without --dir, the form accepts any book.
        form = labels::PayloadForm::anyBook();
        return true;
    }
    if (!Commands::readyForTables(dir->second, false, err)) return false;
    // The catalogue is the table Iktkonyv.dbf inside that directory.
    const std::string path = QDir(QString::fromStdString(dir->second)).filePath("Iktkonyv.dbf").toStdString();
    dbf::Table books;
    dbf::Result result = books.setFileName(path);
    if (result) result = books.open(dbf::OpenMode::ReadOnly);
    if (!result) {
        err << "parvela-tables read-labels: " << path << ": " << result.toString() << "\n";
        return false;
    }
    form = labels::PayloadForm::fromCatalogue(books);
    dbf::ignoreResult(books.close(), "opened for reading only: nothing to write back");
    return true;
}

int readLabels(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> files;
    std::map<std::string, std::string> options;
    if (!parse(words, {"--dir"}, files, options, "read-labels", err)) return Commands::Failure;
    if (files.empty()) {
        err << "parvela-tables read-labels: usage: read-labels FILE... [--dir DIR]\n";
        return Commands::Failure;
    }
    std::optional<labels::PayloadForm> form;
    if (!payloadForm(options, form, err)) return Commands::Failure;
    const labels::LabelReader reader(*form);
    int status = Commands::Success;
    for (const std::string& file : files) {
        std::vector<QImage> pages;
        QString error;
        if (!labels::PageImages::load(QString::fromStdString(file), pages, error)) {
            err << "parvela-tables read-labels: " << error.toStdString() << "\n";
            // A file that cannot be loaded sets the failure status, but the remaining files are
            // still read.
            status = Commands::Failure;
            continue;
        }
        for (size_t page = 0; page < pages.size(); ++page) {
            // One tab-separated line per page: the file, the page number counted from 1, then each
            // value the reader found.
            out << file << '\t' << page + 1;
            for (const QString& found : reader.read(pages[page]))
                out << '\t' << found.toStdString();
            out << '\n';
        }
    }
    return status;
}

} // namespace

bool handles(const std::string& command)
{
    return command == "labels" || command == "read-labels";
}

int run(int& argc, char** argv, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Fonts and image formats need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication takes argc by reference and may remove the arguments it consumes from argv.
    QGuiApplication application(argc, argv);
    const std::vector<std::string> words(args.begin() + 1, args.end());
    // args[0] is the command name, and anything other than "labels" runs read-labels, so only
    // commands accepted by handles should reach here.
    return args[0] == "labels" ? labels(words, out, err) : readLabels(words, out, err);
}

} // namespace LabelCommands
