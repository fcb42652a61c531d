#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QPushButton;
class QTimer;

namespace ui {

class RunStatus;

// Long work run on a worker thread while this modal window shows how far it got: what is done of
// all, the share as a percentage and a bar, and "Mégse". The window that started it repaints all the
// while; the work itself never touches a widget, it only answers how much it has done and listens
// for the request to stop.
//
// "Mégse", Escape and closing the window only ask the work to stop: the window stays until the work
// has ended, so nothing the work uses goes away under it.
class WorkProgressDialog : public QDialog
{
    Q_OBJECT

public:
    // caption: the window's title; doneCaption and totalCaption label the two counts ("Elkészült
    // oldalak:", "Összes oldal:").
    WorkProgressDialog(const QString& caption, const QString& doneCaption, const QString& totalCaption,
                       QWidget* parent = nullptr);
    ~WorkProgressDialog() override;

    // Runs work on a worker thread and returns when it has ended. done is read on this thread while
    // the work runs (so it must be safe to read then); cancel is called here when the user asks to
    // stop. total: what done counts up to.
    void run(const std::function<void()>& work, const std::function<int64_t()>& done, int64_t total,
             const std::function<void()>& cancel);

    // Runs step on this window's thread and returns when it is done: for the work's few steps that
    // must touch a widget or a shared table. Called on this window's thread, it runs step at once.
    void onWindow(const std::function<void()>& step);

    RunStatus* status() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The user asked to stop this run.
    bool cancelRequested() const { return m_cancelRequested; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showDone();

    RunStatus* m_status;
    QPushButton* m_cancel;
    QTimer* m_timer;
    std::function<int64_t()> m_done;
    std::function<void()> m_onCancel;
    int64_t m_total = 0;
    bool m_running = false;
    bool m_cancelRequested = false;
};

} // namespace ui
