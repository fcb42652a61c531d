#pragma once

namespace ocr {

// Debian's recognition engine runs parts of each page on an OpenMP thread team whose threads spin
// while they wait: with the recognition workers already as many as the cores allow, the team only
// burns time (four times the CPU per page, measured). Its size limit is read once, when the program
// is loaded, so it cannot be set from inside: a program that recognises calls this first in main(),
// which starts the program again with OMP_THREAD_LIMIT=1 unless the environment already sets it
// (it returns only then, or when the restart fails, in which case recognition just costs more).
void restartWithOneEngineThread(char** argv);

} // namespace ocr
