#pragma once

namespace dbf {
class Table;
}

namespace retrieval {

// A book's file table cut loose from the registration table for as long as this lives, so that it
// lists the file rows of every registration, ordered by file name. However the search that needs it
// ends, the destructor puts things back: registrations in number order on their first row, the file
// table in number order, on its first row and following the registration table again.
class DetachedFiles
{
public:
    DetachedFiles(dbf::Table& files, dbf::Table& registrations);
    ~DetachedFiles();
    DetachedFiles(const DetachedFiles&) = delete;
    DetachedFiles& operator=(const DetachedFiles&) = delete;

    // While one lives the file table follows the registration table again (the overview shows the
    // chosen registration's files); its end detaches it once more, ordered by file name.
    class Attached
    {
    public:
        explicit Attached(DetachedFiles& detached);
        ~Attached();
        Attached(const Attached&) = delete;
        Attached& operator=(const Attached&) = delete;

    private:
        DetachedFiles& m_detached;
    };

private:
    void detach();
    void attach();

    dbf::Table& m_files;
    dbf::Table& m_registrations;
};

} // namespace retrieval
