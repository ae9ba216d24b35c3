#pragma once
#include "platform/db/Database.h"

#include <functional>
#include <memory>
#include <vector>

// The embedded hospital database: schema as code (one version per module), the stored procedures
// as C++ functions, and the demo hospital.
namespace hdb {

// One part of the schema. Its version is the number of steps; a file that has run fewer steps is
// brought up to date on open. `demo` fills the module's demo rows the first time the module is
// installed into a demo file.
struct Module {
    QString name;
    std::vector<std::function<void(qdb::Database&)>> steps;
    std::function<void(qdb::Database&)> demo;
    std::function<void()> registerProcedures;
    // Demo rows of a hospital at work (this and last month of every kind of work), written into the
    // program's own demo file (open()) after the demo rows; the small demo of install() leaves them out.
    std::function<void(qdb::Database&)> workDemo;
};

// Every module, in installation order.
const std::vector<Module>& modules();

// Registers every stored procedure (once per process).
void registerProcedures();

// Creates or upgrades the schema of an open file (in one transaction); a file already at this
// program's schema is only read. demo: fill demo rows for modules newly installed. Throws
// qdb::DbError when the file was written by a newer program. work: a demo file also gets the work
// demo rows of modules newly installed (open() asks for them).
void install(qdb::Database& db, bool demo, bool work = false);

// Writes every module's work demo rows into an installed demo hospital (tests of the reports).
void fillWorkDemo(qdb::Database& db);

// Opens the hospital database at path, creating it with the demo hospital when it does not exist.
// An installed file at this program's schema is opened without a write, so another workstation's
// save does not hold the start. Where the start must write and the database stays busy past the
// wait, the DbError says qdb::startBusyText().
std::unique_ptr<qdb::Database> open(const QString& path);

// $QUELLORA_DATABASE, or $XDG_DATA_HOME/quellora/hospital.db (~/.local/share/quellora/hospital.db).
QString defaultPath();

// Helpers for procedures: the argument at i, or "" when not given.
inline QString arg(const QStringList& a, int i) { return i < a.size() ? a[i] : QString(""); }

} // namespace hdb
