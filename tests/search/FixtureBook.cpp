/*
 * Builds the files that the search tests read: a book's four dBase tables, the book catalogue, and
 * document contents as PDF, encrypted PDF and DOCX. writeBook creates all four tables and writes
 * each registration with its item lines, linked files and stored files under the same ISZ number.
 * It commits the batch once, at the end. modifyRegistration later edits one registration in place.
 * Failures are reported through gtest assertions.
 */
#include "FixtureBook.h"

#include <data/BookLayout.h>
#include <dbf/Table.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Joins folder, book and ending: dir "/t", book "D" and "_Ikt.dbf" give "/t/D_Ikt.dbf".
std::string fileOf(const std::string& dir, const std::string& book, const char* ending)
{
    return (std::filesystem::path(dir) / (book + ending)).string();
}

// Creates the table file from its schema and sets its index tags before opening it exclusively. It
// then starts a batch that the caller must commit. An ASSERT failure here returns only from this
// helper, so the caller carries on with the table in whatever state it was left.
void openNew(dbf::Table& table, const std::string& path, const dbf::TableSchema& schema)
{
    ASSERT_TRUE(dbf::Table::create(path, schema));
    ASSERT_TRUE(table.setFileName(path));
    table.setTagDefinitions(schema.tags);
    ASSERT_TRUE(table.open(dbf::OpenMode::Exclusive));
    // One durable step for the whole book, as the companion's generator writes one.
    ASSERT_TRUE(table.beginBatch());
}

// Sets each named field as text; a field that cannot be set fails the test.
void setAll(dbf::Table& table, const std::map<std::string, std::string>& fields)
{
    for (const auto& [name, value] : fields) {
        if (name == "LEIR")
            ASSERT_TRUE(table.setText(name, value));
        else
            ASSERT_TRUE(table.setText(name, value)) << name;
    }
}

} // namespace

void writeBook(const std::string& dir, const std::string& book, const std::vector<FixtureRegistration>& regs)
{
    dbf::Table ikt, tet, all, ball;
    openNew(ikt, fileOf(dir, book, "_Ikt.dbf"), data::BookLayout::registrations());
    openNew(tet, fileOf(dir, book, "_Ikt_tet.dbf"), data::BookLayout::itemLines());
    openNew(all, fileOf(dir, book, "_Ikt_all.dbf"), data::BookLayout::linkedFiles());
    openNew(ball, fileOf(dir, book, "_Ikt_ball.dbf"), data::BookLayout::storedFiles());
    for (const FixtureRegistration& reg : regs) {
        const std::string isz = reg.fields.at("ISZ");
        ASSERT_TRUE(ikt.append());
        setAll(ikt, reg.fields);
        ASSERT_TRUE(ikt.setLogical("STORNO", reg.storno));
        ASSERT_TRUE(ikt.post());
        for (const std::string& line : reg.itemLines) {
            ASSERT_TRUE(tet.append());
            setAll(tet, {{"ISZ", isz}, {"A", line}});
            ASSERT_TRUE(tet.post());
        }
        for (const auto& [folder, name] : reg.linked) {
            ASSERT_TRUE(all.append());
            setAll(all, {{"ISZ", isz}, {"ELUT", folder}, {"FILE", name}});
            ASSERT_TRUE(all.post());
        }
        // Stored files keep their content in the memo field ALL of the ball table. Linked files
        // only name a folder (ELUT) and a file.
        for (const auto& [name, content] : reg.stored) {
            ASSERT_TRUE(ball.append());
            setAll(ball, {{"ISZ", isz}, {"FILE", name}});
            ASSERT_TRUE(ball.setMemo("ALL", content));
            ASSERT_TRUE(ball.post());
        }
    }
    // Each table commits its batch before it is closed, so the whole book becomes durable in one
    // step.
    for (dbf::Table* t : {&ikt, &tet, &all, &ball}) {
        ASSERT_TRUE(t->commitBatch());
        ASSERT_TRUE(t->close());
    }
}

void writeCatalogue(const std::string& dir, const std::vector<std::string>& books)
{
    const std::string path = (std::filesystem::path(dir) / "Iktkonyv.dbf").string();
    // Removing any earlier catalogue first lets the tests write it again with a different list of
    // books.
    std::filesystem::remove(path);
    dbf::Table catalogue;
    // A single character field AZ of width 15 and no index tags.
    openNew(catalogue, path, {{dbf::FieldDef{"AZ", dbf::FieldType::Character, 15, 0}}, {}});
    for (const std::string& book : books) {
        ASSERT_TRUE(catalogue.append());
        ASSERT_TRUE(catalogue.setText("AZ", book));
        ASSERT_TRUE(catalogue.post());
    }
    ASSERT_TRUE(catalogue.commitBatch());
    ASSERT_TRUE(catalogue.close());
}

void modifyRegistration(const std::string& dir, const std::string& book, const std::string& number,
                        const std::map<std::string, std::string>& fields)
{
    dbf::Table ikt;
    ASSERT_TRUE(ikt.setFileName(fileOf(dir, book, "_Ikt.dbf")));
    ikt.setTagDefinitions(data::BookLayout::registrations().tags);
    // Opened shared and without a batch, so the edit is posted straight to the file; the ISZ tag
    // lets findKey locate the number.
    ASSERT_TRUE(ikt.open(dbf::OpenMode::Shared));
    ASSERT_TRUE(ikt.setTag("ISZ"));
    ASSERT_TRUE(ikt.findKey(number));
    ASSERT_TRUE(ikt.edit());
    setAll(ikt, fields);
    ASSERT_TRUE(ikt.post());
    ASSERT_TRUE(ikt.close());
}

std::string pdfWithText(const std::string& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.setFont(QFont("DejaVu Sans", 12));
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::TextWordWrap,
                         QString::fromStdString(text));
    }
    return bytes.toStdString();
}

std::string encryptedPdf(const std::string& text)
{
    QTemporaryDir tmp;
    const std::string plain = tmp.path().toStdString() + "/plain.pdf";
    const std::string locked = tmp.path().toStdString() + "/locked.pdf";
    std::ofstream(plain, std::ios::binary) << pdfWithText(text);
    // Needs the qpdf program on the path. It encrypts with a user password, an owner password and
    // a 256-bit key, and the temporary folder is removed on return.
    const std::string command = "qpdf --encrypt jelszo tulajdonos 256 -- '" + plain + "' '" + locked + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(locked, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string docxWithText(const std::string& text)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty in-memory source receives the archive. zip_source_keep keeps it alive after
    // zip_close releases the archive, so its bytes can still be read back.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_source_keep(target);
    // A minimal DOCX with only word/document.xml: the given text is the first paragraph and a
    // fixed closing word is the second.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        "<w:p><w:r><w:t>" +
        text + "</w:t></w:r></w:p><w:p><w:r><w:t>Tisztelettel</w:t></w:r></w:p></w:body></w:document>";
    zip_source_t* part = zip_source_buffer(archive, xml.data(), xml.size(), 0);
    zip_file_add(archive, "word/document.xml", part, ZIP_FL_ENC_UTF_8);
    zip_close(archive);
    std::string out;
    // Seeks to the end to learn the archive's size, then reads it from the start into out.
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    out.resize(static_cast<size_t>(zip_source_tell(target)));
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, out.data(), out.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return out;
}
