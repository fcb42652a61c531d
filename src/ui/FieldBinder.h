#pragma once

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace dbf {
class Table;
}

namespace ui {

class LookupCombo;

// Binds editors of a record view to fields of a shared table's current record. The editors show the
// record after every move, insert, post and cancel; what the user changes goes straight into the
// record being edited, so it is part of every post, whoever starts it (the navigator, a dialog's
// store button, or the table itself when the cursor leaves the record). A change made while the
// table is browsing first puts it into edit, unless auto-edit is off (then the change is not kept
// and the editor shows the record again). Text the tables cannot hold (a character the code page
// lacks, a control character in a one-line field) is refused at the post, whoever starts it: the
// message names the field and the character, the focus goes to the field, and the post does not
// happen. The table must outlive the binder.
class FieldBinder : public QObject
{
    Q_OBJECT

public:
    explicit FieldBinder(dbf::Table& table, QObject* parent = nullptr);
    ~FieldBinder() override;

    // A DateEdit is a QLineEdit: it writes a blank field while it is left empty.
    void bind(QLineEdit* edit, const QString& field);
    // Text or memo field.
    void bind(QPlainTextEdit* edit, const QString& field);
    void bind(LookupCombo* combo, const QString& field);

    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

    // Shows the current record in every bound editor.
    void load();

private:
    enum class Kind
    {
        Line,
        Date,
        Plain,
        Lookup
    };
    struct Binding
    {
        QPointer<QWidget> widget;
        std::string field;
        Kind kind;
    };

    void add(QWidget* widget, const QString& field, Kind kind);
    void show(const Binding& b);
    void write(const Binding& b);
    void userChanged(QWidget* widget);
    // The BeforePost check: false after telling the first refused text.
    bool storable();

    dbf::Table& m_table;
    std::vector<Binding> m_bindings;
    std::vector<int> m_hooks;
    bool m_autoEdit = true;
    bool m_loading = false; // editors being filled from the record are not user changes
    // Editors whose text went into the record being edited since it was last shown: only those are
    // checked at the post (a post by anyone else carries nothing typed here).
    std::vector<QPointer<QWidget>> m_written;
};

} // namespace ui
