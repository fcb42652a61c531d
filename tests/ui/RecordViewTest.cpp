/*
 * Checks the data-aware widgets. ui::LookupCombo lists a code table's values, keeps values the
 * list lacks, and holds its value while read-only. ui::RecordCounter counts visible records.
 * ui::FieldBinder shows the current record, writes user changes into it, and refuses characters
 * the table cannot store. FruitView binds four widgets to a FruitTable. LabelledFruitView puts two
 * of them in a QFormLayout, so refusals can name fields by their labels. Tests that expect boxes
 * install a fresh ScriptedServices.
 */
#include "FruitTable.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/LookupCombo.h"
#include "ui/RecordCounter.h"
#include "ui/services/ScriptedServices.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Collects the combo's item texts in list order.
QStringList items(const QComboBox& combo)
{
    QStringList result;
    for (int i = 0; i < combo.count(); ++i)
        result << combo.itemText(i);
    return result;
}

TEST(LookupCombo, ListsValuesInTagOrderAndKeepsStrayValuesVisible)
{
    // The names are inserted out of order, so the list order shows that the NEV tag sorts them.
    FruitTable kinds(nullptr, {"magvas", "bogyós", "déli", "héjas"});
    ui::LookupCombo combo;
    combo.setSource(&*kinds, QStringLiteral("NEV"));
    EXPECT_EQ(items(combo), (QStringList{"bogyós", "déli", "héjas", "magvas"})); // Hungarian order
    EXPECT_TRUE(combo.currentValue().isEmpty());                                 // nothing chosen

    combo.setCurrentValue(QStringLiteral("héjas"));
    EXPECT_EQ(combo.currentValue(), QStringLiteral("héjas"));

    // A value since renamed in the code list is still what the record holds.
    combo.setCurrentValue(QStringLiteral("csonthéjas"));
    // A value the list lacks is added as an extra item, making 5. Choosing a listed value drops
    // that extra item again.
    EXPECT_EQ(combo.currentValue(), QStringLiteral("csonthéjas"));
    EXPECT_EQ(combo.count(), 5);
    combo.setCurrentValue(QStringLiteral("déli"));
    EXPECT_EQ(combo.count(), 4);

    // The new code only shows after refresh re-reads the list.
    kinds.append("egzotikus");
    combo.refresh();
    EXPECT_EQ(items(combo), (QStringList{"bogyós", "déli", "egzotikus", "héjas", "magvas"}));
    EXPECT_EQ(combo.currentValue(),
              QStringLiteral("déli")); // the choice survives a refresh
    combo.clearChoice();
    EXPECT_TRUE(combo.currentValue().isEmpty());
}

// A read-only list looks like a read-only text field (enabled, not greyed) yet keeps its value.
TEST(LookupCombo, AReadOnlyListKeepsItsChoiceAgainstKeysClicksAndTheWheel)
{
    FruitTable kinds(nullptr, {"bogyós", "déli", "héjas"});
    ui::LookupCombo combo;
    combo.setSource(&*kinds, QStringLiteral("NEV"));
    combo.setCurrentValue(QStringLiteral("déli"));
    combo.setReadOnly(true);
    combo.show();
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Delete);
    QTest::keyClick(&combo, Qt::Key_H);
    // The wheel event is built directly and sent to the combo: one notch down, with an angle delta
    // of -120.
    QWheelEvent wheel(QPointF(5, 5), combo.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&combo, &wheel);
    QTest::mouseClick(&combo, Qt::LeftButton);
    // None of the keys, the click or the wheel opened the popup.
    EXPECT_FALSE(combo.view()->isVisible());
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.currentValue(), QStringLiteral("déli"));

    combo.setReadOnly(false);
    QTest::keyClick(&combo, Qt::Key_Down);
    // Once writable, Down moves from déli to the next item, héjas.
    EXPECT_EQ(combo.currentValue(), QStringLiteral("héjas"));
}

TEST(RecordCounter, ShowsVisibleRecordsAsOfTheLastRefresh)
{
    FruitTable fruits;
    ui::RecordCounter counter;
    counter.setTable(&*fruits);
    EXPECT_EQ(counter.text(), QStringLiteral("5"));
    ASSERT_TRUE(fruits->setFilter("NEV < 'C'"));
    EXPECT_TRUE(fruits->setFiltered(true).isOk());
    // The count changes only on refresh. The filter NEV < 'C' leaves Alma and Barack, which makes
    // 2.
    counter.refresh();
    EXPECT_EQ(counter.text(), QStringLiteral("2"));
    ASSERT_TRUE(fruits->close());
    counter.refresh();
    // A closed table counts as 0.
    EXPECT_EQ(counter.text(), QStringLiteral("0"));
}

// A record view over the fruit table: name, kind from a code list, date and
// description.
struct FruitView
{
    FruitTable fruits;
    FruitTable kinds{nullptr, {"bogyós", "déli", "magvas"}};
    QLineEdit name;
    ui::LookupCombo kind;
    ui::DateEdit date;
    QPlainTextEdit description;
    // The binder is declared after fruits, and members are built in declaration order, so the
    // table already exists when the binder takes it.
    ui::FieldBinder binder{*fruits};

    FruitView()
    {
        // kind gets its list of codes before it is bound to TIP.
        kind.setSource(&*kinds, QStringLiteral("NEV"));
        binder.bind(&name, QStringLiteral("NEV"));
        binder.bind(&kind, QStringLiteral("TIP"));
        binder.bind(&date, QStringLiteral("DAT"));
        binder.bind(&description, QStringLiteral("LEIR"));
    }

    void choose(const char* kindName)
    {
        // setCurrentIndex alone never emits activated in Qt, so the signal is emitted by hand to
        // act like a user's pick.
        kind.setCurrentIndex(kind.findText(QString::fromUtf8(kindName)));
        emit kind.activated(kind.currentIndex());
    }
};

TEST(FieldBinder, ShowsTheCurrentRecordAfterEveryMove)
{
    FruitView view;
    // The table opens on Alma, the first record by NEV.
    EXPECT_EQ(view.name.text(), QStringLiteral("Alma"));
    EXPECT_TRUE(view.date.isEmptyDate());

    view.fruits.go("Dió");
    EXPECT_EQ(view.name.text(), QStringLiteral("Dió"));
    ASSERT_TRUE(view.fruits->insert());
    EXPECT_TRUE(view.name.text().isEmpty()); // a new record starts blank
    ASSERT_TRUE(view.fruits->cancel());
    // Cancelling the insert brings Dió back into the fields.
    EXPECT_EQ(view.name.text(), QStringLiteral("Dió"));
}

TEST(FieldBinder, UserChangesGoIntoTheRecordAndArePosted)
{
    FruitView view;
    view.fruits.go("Barack");
    view.name.setFocus();
    // The cursor moves to the end without selecting, so the typed "fa" is appended: Barack becomes
    // Barackfa.
    view.name.end(false);
    QTest::keyClicks(&view.name, QStringLiteral("fa"));
    EXPECT_EQ(view.fruits->state(),
              dbf::TableState::Edit); // typing starts the edit
    view.choose("magvas");
    view.date.setFocus();
    view.date.home(false);
    QTest::keyClicks(&view.date, QStringLiteral("20240229"));
    view.description.setPlainText(QStringLiteral("Őszibarack, ű és ő is"));

    // Leaving the record posts it, with everything typed.
    ASSERT_TRUE(view.fruits->first());
    view.fruits.go("Barackfa");
    EXPECT_EQ(view.fruits->text("TIP"), "magvas");
    EXPECT_EQ(view.fruits->text("DAT"), "2024.02.29");
    EXPECT_EQ(view.fruits->text("LEIR"), "Őszibarack, ű és ő is");
    EXPECT_EQ(view.kind.currentValue(), QStringLiteral("magvas"));
}

TEST(FieldBinder, EmptyDateIsStoredBlankAndAutoEditCanBeOff)
{
    FruitView view;
    ASSERT_TRUE(view.fruits->edit());
    // The date is set in the table itself and posted, and the view is expected to show it.
    ASSERT_TRUE(view.fruits->setText("DAT", "2020.01.01"));
    ASSERT_TRUE(view.fruits->post());
    EXPECT_EQ(view.date.dateText(), QStringLiteral("2020.01.01"));

    view.date.setFocus();
    view.date.selectAll();
    // Clearing the whole date and posting must store a blank field.
    QTest::keyClick(&view.date, Qt::Key_Delete);
    ASSERT_TRUE(view.fruits->post());
    EXPECT_TRUE(view.fruits->isBlank("DAT"));

    view.binder.setAutoEdit(false);
    view.name.setFocus();
    QTest::keyClicks(&view.name, QStringLiteral("x"));
    EXPECT_EQ(view.fruits->state(), dbf::TableState::Browse);
    EXPECT_EQ(view.name.text(), QStringLiteral("Alma")); // the record shows again
}

} // namespace

namespace {

// A record view laid out as a form, so the messages can name its fields by their labels.
struct LabelledFruitView
{
    FruitTable fruits;
    QWidget form;
    // addRow reparents these widgets to form, which deletes them, so the raw pointers own nothing.
    QLineEdit* name = new QLineEdit;
    QPlainTextEdit* description = new QPlainTextEdit;
    ui::FieldBinder binder{*fruits};

    LabelledFruitView()
    {
        auto* layout = new QFormLayout(&form);
        // The refusals print this label as "Név:", without the &. "Leírás" gains a colon:
        // "Leírás:".
        layout->addRow(QStringLiteral("&Név:"), name);
        layout->addRow(QStringLiteral("Leírás"), description);
        binder.bind(name, QStringLiteral("NEV"));
        binder.bind(description, QStringLiteral("LEIR"));
    }
};

TEST(FieldBinder, TextTheTablesCannotHoldIsRefusedAtThePostNamingTheFieldAndTheCharacter)
{
    const struct
    {
        const char* name; // pasted over the name
        const char* description;
        // The refusals are expected with the "Hiba történt:" caption before them.
        const char* refusal; // empty: stored as typed
    } cases[] = {
        {"Alma 😀", nullptr, "Név: az érték nem tárolható karaktert tartalmaz („😀”) !!!"},
        {"苹果", nullptr, "Név: az érték nem tárolható karaktert tartalmaz („苹”) !!!"},
        {"Al\tma", nullptr, "Név: az érték nem tárolható karaktert tartalmaz (U+0009) !!!"},
        {"Alma\a", nullptr, "Név: az érték nem tárolható karaktert tartalmaz (U+0007) !!!"},
        {nullptr, "csengő\a", "Leírás: az érték nem tárolható karaktert tartalmaz (U+0007) !!!"},
        // Lines and tabs belong in a text of several lines; õ is stored as ő.
        {nullptr, "első sor\n\tmásodik sor", ""},
        {"Almõ", nullptr, ""},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh script and view, so boxes and table state never carry over
        // between cases.
        ui::ScriptedServices script;
        ui::setServices(&script);
        LabelledFruitView view;
        view.fruits.go("Alma");
        if (c.name) {
            // Pasting over a full selection is a user edit, so it is expected to start the edit.
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.name));
            view.name->selectAll();
            view.name->paste();
            ASSERT_EQ(view.name->text(), QString::fromUtf8(c.name)) << "the paste keeps every character";
        } else {
            view.description->setPlainText(QString::fromUtf8(c.description));
        }
        ASSERT_EQ(view.fruits->state(), dbf::TableState::Edit);
        const dbf::Result posted = view.fruits->post();
        // An empty refusal means the post should succeed and show no box.
        if (*c.refusal) {
            EXPECT_EQ(posted.code(), dbf::ErrorCode::Aborted) << c.refusal;
            ASSERT_EQ(script.boxes().size(), 1u) << c.refusal;
            EXPECT_EQ(script.boxes().front().caption + ' ' + script.boxes().front().text,
                      QStringLiteral("Hiba történt: ") + QString::fromUtf8(c.refusal));
            // The refused edit is cancelled, then Alma is read again to prove nothing of the text
            // reached LEIR.
            ASSERT_TRUE(view.fruits->cancel().isOk());
            view.fruits.go("Alma");
            EXPECT_EQ(view.fruits->text("LEIR"), "") << "nothing of it was stored";
        } else {
            EXPECT_TRUE(posted.isOk()) << posted.toString();
            EXPECT_TRUE(script.boxes().empty());
        }
        ui::setServices(nullptr);
    }
}

} // namespace
