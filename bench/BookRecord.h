#pragma once

#include <QString>

namespace data {
class DataModule;
}

namespace BenchBook {

// Opens a generated book and gives it a catalogue record (when it has none) whose counter follows
// its largest main number, as the program would have written it. False when the book cannot be
// opened or the record written.
bool openWithRecord(data::DataModule& data, const QString& book);

} // namespace BenchBook
