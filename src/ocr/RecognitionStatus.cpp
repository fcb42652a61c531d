/*
 * Shows background recognition's progress in the status bar. Progress signals update and show the
 * label and bar. Finished hides the widget and enables Cancel again, and Cancel disables itself
 * before cancelling.
 */
#include "RecognitionStatus.h"

#include "BackgroundRecognition.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace ocr {

RecognitionStatus::RecognitionStatus(BackgroundRecognition& recognition, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QToolButton(this))
{
    setObjectName(QStringLiteral("OcrStatus"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(120);
    m_cancel->setObjectName(QStringLiteral("OcrCancel"));
    m_cancel->setText(tr("Mégse"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    // With recognition as the context object, the connection ends when the recognition object is
    // destroyed.
    connect(m_cancel, &QToolButton::clicked, &recognition, [this, &recognition] {
        m_cancel->setEnabled(false);
        recognition.cancel();
    });
    connect(&recognition, &BackgroundRecognition::progress, this, &RecognitionStatus::showProgress);
    connect(&recognition, &BackgroundRecognition::finished, this, [this] {
        setVisible(false);
        m_cancel->setEnabled(true);
    });
    setVisible(false);
}

void RecognitionStatus::showProgress(int done, int total)
{
    m_text->setText(tr("Szövegfelismerés: %1 / %2").arg(done).arg(total));
    // A range of 0..0 would make the bar show as busy, so an empty total still gets a maximum of
    // 1.
    m_bar->setRange(0, std::max(1, total));
    m_bar->setValue(done);
    setVisible(true);
}

} // namespace ocr
