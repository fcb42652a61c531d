#pragma once

#include "books/CurrentBookHooks.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace data {
class DataModule;
}

namespace search {

// Opens the registration overview on a search hit: its book is chosen first when another one is
// current (through the book service, so the usual checks and messages apply), then the
// registration table is put on the hit. Tells the user when the registration cannot be shown.
class HitOpener
{
    Q_DECLARE_TR_FUNCTIONS(HitOpener)

public:
    HitOpener(data::DataModule& data, books::CurrentBookHooks hooks, std::function<void()> openOverview);

    bool open(const QString& book, const QString& number);

private:
    bool chooseBook(const QString& book);

    data::DataModule& m_data;
    books::CurrentBookHooks m_hooks;
    std::function<void()> m_openOverview;
};

} // namespace search
