/*
 * Builds the PDF settings form in code and runs one document write per "Létrehoz" press. prepare
 * (or openFor) resets the form and fixes the target name. create validates the form with check,
 * gathers it with settings, and passes the pages to PdfDocumentWriter inside a WorkProgressDialog.
 * Progress callbacks from the worker are queued back to update the dialog's own bar. done asks
 * before closing when nothing was written, and clears the password fields whenever the dialog
 * closes.
 */
#include "PdfDialog.h"

#include "PdfDocumentWriter.h"
#include "PdfPaper.h"
#include "ScannedPages.h"

#include "ui/CommandRow.h"
#include "ui/Named.h"
#include "ui/Percent.h"
#include "ui/WorkProgressDialog.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace scan {

PdfDialog::PdfDialog(const ScannedPages& pages, QWidget* parent) : QDialog(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("TForm153"));
    setWindowTitle(tr("PDF dokumentum létrehozása:"));

    m_title = ui::named(new QLineEdit(this), "Edit4");
    m_author = ui::named(new QLineEdit(this), "Edit1");
    m_subject = ui::named(new QLineEdit(this), "Edit3");
    m_keywords = ui::named(new QLineEdit(this), "Edit2");
    m_orientation = ui::named(new QComboBox(this), "ComboBox1");
    // Editable, so any text can be typed; check then accepts only the two listed orientations, in
    // any letter case.
    m_orientation->setEditable(true);
    m_orientation->addItems({tr("Álló"), tr("Fekvő")});
    m_paper = ui::named(new QComboBox(this), "ComboBox2");
    m_paper->setEditable(true);
    // Free typing is allowed here too; check rejects any name PdfPaper::size does not know.
    m_paper->addItems(PdfPaper::names());
    m_left = ui::named(new QLineEdit(this), "MaskEdit1");
    m_top = ui::named(new QLineEdit(this), "MaskEdit2");
    for (QLineEdit* margin : {m_left, m_top})
        margin->setInputMask(QStringLiteral("0000"));
    m_password = ui::named(new QLineEdit(this), "Edit5");
    m_confirmation = ui::named(new QLineEdit(this), "Edit6");
    for (QLineEdit* secret : {m_password, m_confirmation})
        secret->setEchoMode(QLineEdit::Password);
    m_quality = ui::named(new QSlider(Qt::Horizontal, this), "TrackBar1");
    // 0 is reachable on the slider but refused by check, so the writer always gets 1-100.
    m_quality->setRange(0, 100);
    m_quality->setTickInterval(10);
    m_quality->setTickPosition(QSlider::TicksBelow);
    m_qualityText = ui::named(new QLabel(this), "Label_Quality");
    m_recognizeText = ui::named(new QCheckBox(tr("Szövegfelismerés (OCR)"), this), "CheckBox_Ocr");
    connect(m_quality, &QSlider::valueChanged, this,
            [this](int value) { m_qualityText->setText(QStringLiteral("%1%").arg(value)); });
    m_pageCount = ui::named(new QLabel(this), "Label_Pages");
    m_percent = ui::named(new QLabel(this), "Label_Percent");
    m_progress = ui::named(new QProgressBar(this), "ProgressBar1");
    m_progress->setTextVisible(false);

    auto* information = new QFormLayout;
    information->addRow(tr("Cím:"), m_title);
    information->addRow(tr("Szerző:"), m_author);
    information->addRow(tr("Tárgy:"), m_subject);
    information->addRow(tr("Kulcsszavak:"), m_keywords);
    information->addRow(tr("Orientáció:"), m_orientation);
    information->addRow(tr("Papír méret:"), m_paper);

    auto* margins = new QGridLayout;
    margins->addWidget(new QLabel(tr("Margók:"), this), 0, 0);
    margins->addWidget(new QLabel(tr("Bal (képpont)"), this), 0, 1);
    margins->addWidget(m_left, 0, 2);
    margins->addWidget(new QLabel(tr("Felső (képpont)"), this), 1, 1);
    margins->addWidget(m_top, 1, 2);
    margins->addWidget(new QLabel(tr("Jelszó:"), this), 2, 0);
    margins->addWidget(m_password, 2, 1);
    margins->addWidget(m_confirmation, 2, 2);
    margins->addWidget(new QLabel(tr("Minőség:"), this), 3, 0);
    margins->addWidget(m_quality, 3, 1);
    margins->addWidget(m_qualityText, 3, 2);
    margins->addWidget(m_recognizeText, 4, 1, 1, 2);

    auto* state = new QGridLayout;
    state->addWidget(new QLabel(tr("Beolvasott oldalak száma:"), this), 0, 0);
    state->addWidget(m_pageCount, 0, 1);
    state->addWidget(new QLabel(tr("Elkészült:"), this), 1, 0);
    state->addWidget(m_percent, 1, 1);
    state->addWidget(m_progress, 2, 0, 1, 2);

    QPushButton* createButton = ui::commandButton(tr("Létrehoz"), "BitBtn2", this);
    QPushButton* defaultsButton = ui::commandButton(tr("Alaphelyzet"), "BitBtn3", this);
    QPushButton* finishButton = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(information);
    layout->addLayout(margins);
    layout->addLayout(state);
    layout->addLayout(ui::commandRow({createButton, defaultsButton}, finishButton));

    connect(createButton, &QPushButton::clicked, this, [this] { create(); });
    connect(defaultsButton, &QPushButton::clicked, this, &PdfDialog::restoreDefaults);
    connect(finishButton, &QPushButton::clicked, this, &QDialog::accept);
    // This must run last because it touches every widget created above.
    restoreDefaults();
}

void PdfDialog::prepare(const QString& fileName)
{
    restoreDefaults();
    // Only a missing extension gets ".pdf": "report" -> "report.pdf", while "report.txt" is kept
    // as it is.
    m_fileName = QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".pdf") : fileName;
    // Reset on each opening, so closing asks again until a document is written in this session.
    m_created = false;
}

void PdfDialog::openFor(const QString& fileName)
{
    prepare(fileName);
    exec();
}

void PdfDialog::restoreDefaults()
{
    for (QLineEdit* edit : {m_title, m_author, m_subject, m_keywords, m_left, m_top})
        edit->clear();
    forgetPassword();
    m_orientation->setCurrentIndex(0);
    // A4 is picked by its position in PdfPaper::names, the same list the combo box was filled
    // from.
    m_paper->setCurrentIndex(int(PdfPaper::names().indexOf(QStringLiteral("A4"))));
    m_quality->setValue(80);
    // Set directly because setValue only signals a change, and the slider may already stand at 80.
    m_qualityText->setText(QStringLiteral("80%"));
    m_recognizeText->setChecked(true);
    m_pageCount->setText(QString::number(m_pages.count()));
    // A floor of 1 keeps the bar's range non-empty when no pages are scanned.
    showProgress(0, std::max(1, m_pages.count()));
}

void PdfDialog::forgetPassword()
{
    m_password->clear();
    m_confirmation->clear();
}

void PdfDialog::showProgress(int done, int total)
{
    m_percent->setText(QStringLiteral("%1%").arg(ui::percentDone(done, total)));
    m_progress->setRange(0, total);
    m_progress->setValue(done);
}

QString PdfDialog::check() const
{
    const QString orientation = m_orientation->currentText().trimmed();
    const QString paper = m_paper->currentText().trimmed();
    if (orientation.isEmpty()) return tr("Az orientáció nincs megadva !!!");
    if (paper.isEmpty()) return tr("A papírméret nincs megadva !!!");
    // Compared upper-cased against the translated item texts, so a typed "álló" counts as
    // portrait.
    const QString upper = orientation.toUpper();
    if (upper != tr("Álló").toUpper() && upper != tr("Fekvő").toUpper())
        return tr("Hibás a dokumentum orientáció adata !!!");
    if (!PdfPaper::size(paper)) return tr("Hibás a dokumentum papír méret adata !!!");
    const QString password = m_password->text().trimmed();
    const QString confirmation = m_confirmation->text().trimmed();
    // Exactly one of the two fields filled gets its own message before the equality test.
    if (password.isEmpty() != confirmation.isEmpty())
        return tr("A jelszót meg kell erősíteni (nem elég egyszer megadni) !!!");
    if (password != confirmation) return tr("A jelszó és a megerősítése nem egyezik meg !!!");
    if (m_quality->value() == 0) return tr("A minőséget nem lehet 0%-ra állítani !!!");
    return {};
}

PdfSettings PdfDialog::settings() const
{
    PdfSettings s;
    s.title = m_title->text().trimmed();
    s.author = m_author->text().trimmed();
    s.subject = m_subject->text().trimmed();
    s.keywords = m_keywords->text().trimmed();
    // Anything other than the portrait text means landscape; check has already narrowed it to the
    // two items.
    s.landscape = m_orientation->currentText().trimmed().toUpper() != tr("Álló").toUpper();
    s.paper = m_paper->currentText().trimmed().toUpper();
    // An empty margin field gives 0.
    s.left = m_left->text().trimmed().toInt();
    s.top = m_top->text().trimmed().toInt();
    s.quality = m_quality->value();
    s.password = m_password->text().trimmed();
    s.recognizeText = m_recognizeText->isChecked();
    return s;
}

bool PdfDialog::create()
{
    if (const QString problem = check(); !problem.isEmpty()) {
        ui::services().message(tr("Figyelem:"), problem);
        return false;
    }
    // Checked only after the form is valid, so form errors are shown first.
    if (m_pages.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs beolvasott és menthető fotó állomány !!!"));
        return false;
    }
    // One page: the one on display; several: all of them in their order.
    const QList<ScanPage> pages =
        m_pages.count() == 1 ? QList<ScanPage>{m_pages.currentPage()} : m_pages.all();
    const int total = int(pages.size());
    m_pageCount->setText(QString::number(m_pages.count()));
    showProgress(0, total);
    const PdfSettings chosen = settings();
    QString problem;
    // stop and done are shared with the worker thread, hence atomic. The progress window's cancel
    // sets stop, which reaches text recognition through recognition.stop. The window polls done
    // for its count.
    std::atomic_bool stop{false};
    std::atomic<int> done{0};
    PdfDocumentWriter::Recognition recognition;
    recognition.stop = &stop;
    ui::WorkProgressDialog progress(tr("PDF dokumentum létrehozása:"), tr("Elkészült oldalak:"),
                                    tr("Összes oldal:"), this);
    progress.run(
        [&] {
            problem = PdfDocumentWriter::write(
                pages, m_fileName, chosen,
                [&, total](int count) {
                    done = count;
                    // The dialog's own bar follows on its thread.
                    QMetaObject::invokeMethod(
                        this, [this, count, total] { showProgress(count, total); }, Qt::QueuedConnection);
                },
                &recognition);
        },
        [&] { return int64_t(done.load()); }, total, [&] { stop = true; });
    // A cancelled recognition returns without a message and leaves m_created unchanged.
    if (recognition.stopped) return false;
    if (!problem.isEmpty()) {
        ui::services().message(tr("Hiba történt:"), problem);
        return false;
    }
    // Pages whose recognition failed are already in the document without text; the user is only
    // warned.
    if (const QString missing = PdfDocumentWriter::pagesWithoutTextMessage(recognition); !missing.isEmpty())
        ui::services().message(tr("Figyelem:"), missing);
    m_created = true;
    return true;
}

void PdfDialog::done(int result)
{
    // Closing with nothing written asks first; declining keeps the dialog open.
    if (!m_created && !ui::services().ask(tr("Figyelem:"),
                                          tr("A PDF dokumentum nem lett létrehozva !!! Biztosan befejezi ?")))
        return;
    // Done on every close, so a password never stays in the fields for the next opening.
    forgetPassword();
    QDialog::done(result);
}

} // namespace scan
