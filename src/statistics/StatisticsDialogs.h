#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace data {
class DataModule;
}

namespace statistics {

class BarChartDialog;
class CategoryEntryDialog;
class CategoryResultDialog;
class DistributionDialog;
class ShareOfWholeDialog;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The statistics dialogs, made once and kept for the whole run: the distributions, the category
// distributions (range entry and result) and the two chart dialogs they share.
class StatisticsDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    StatisticsDialogs(data::DataModule& data, QWidget* parent);
    ~StatisticsDialogs() override;

    // The distributions "TForm109" … "TForm142" and the range entries "TForm130" … "TForm143".
    void registerOpeners(const OpenerSink& sink);

    DistributionDialog& distribution(size_t index) { return *m_distributions[index]; }
    CategoryEntryDialog& categoryEntry(size_t index) { return *m_entries[index]; }
    CategoryResultDialog& categoryResult(size_t index) { return *m_results[index]; }
    ShareOfWholeDialog& share() { return *m_share; }
    BarChartDialog& barChart() { return *m_barChart; }

private:
    ShareOfWholeDialog* m_share;
    BarChartDialog* m_barChart;
    std::vector<DistributionDialog*> m_distributions;
    std::vector<CategoryResultDialog*> m_results;
    std::vector<CategoryEntryDialog*> m_entries;
};

// Makes the statistics dialogs (owned by parent) and registers their openers.
StatisticsDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace statistics
