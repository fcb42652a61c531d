#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace data {
class DataModule;
}

namespace reports {

class PreviewWindow;
class ReportLayout;
class ReportSource;
struct ReportDescription;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// Runs the program's reports: the checks before a list prints (with their messages), the discard
// lists' own filter, the card print of the overviews, the label reports of the dialogs, and the
// printer every print goes to. Each report is laid out from its description and shown in the
// preview, from where the user prints or saves it.
class ReportRunner : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the preview.
    ReportRunner(data::DataModule& data, QWidget* parent);
    ~ReportRunner() override;

    // The lists ("TQuickReport77" … "TQuickReport93", "TQuickReport146" … "TQuickReport148", the
    // address list "TQuickReport235") and "PrinterSetup".
    void registerOpeners(const OpenerSink& sink);

    // A list by its report name, after its checks; false when a check refused it (the user was told).
    bool printList(const QString& report);

    // The cards of the overviews, for the current record of the shared table; the table's filter and
    // current record are the same afterwards. The officer card prints meaning as the meaning of the
    // officer's given name.
    void printPartnerCard();
    void printOfficerCard(const QString& meaning);
    void printBookCard();
    void printRegistrationCard();

    // A label report ("TQuickReport76", "TQuickReport116") with the values its dialog shows.
    void printLabel(const QString& report, const QHash<QString, QString>& values);

    // "Beállítások" › "Nyomtató": the system's printer dialog on the program's printer; what is chosen
    // there serves every later print of the run. false when cancelled.
    bool setUpPrinter();

    // Lays out any report over any source and shows it.
    void show(const ReportDescription& report, const ReportSource& source);

    QPrinter& printer();
    PreviewWindow& previewWindow();
    // What shows a laid-out report; the preview window unless replaced (a test or a batch print).
    using Presenter = std::function<void(const ReportLayout&)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

private:
    bool printRegistrations(const QString& report, bool discarded);
    bool bookChosen() const;
    void warn(const QString& text) const;

    data::DataModule& m_data;
    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
    PreviewWindow* m_preview = nullptr;
    Presenter m_presenter;
};

// Makes the report runner (owned by parent) and registers its openers.
ReportRunner& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace reports
