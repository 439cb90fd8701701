#pragma once

namespace Database {

// The name of the engine's file layer every connection of ours opens through: the engine's own,
// but a rollback journal is read back in large blocks, so that a Cancel late in a long job's
// one transaction undoes it in about half the time. Registered at the first call; nullptr
// (the engine's own layer) should that fail.
[[nodiscard]] const char *journalReadsVfs();

} // namespace Database
