// The floor of a start, as a program of its own: what no start of the game can skip, and nothing else. It creates
// the Java VM with the desktop program's class path and options, derives the player's file key once (opening the
// packaged template with the passphrase and reading one page), prints "floor reached" and ends.
#include <cstdio>
#include <string>

#include "engine/jni/JvmHost.h"
#include "lexavine/DbPassphrase.h"
#include "sqldb/Database.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: start_floor CLASSPATH WRITABLE TEMPLATE\n");
        return 2;
    }
    if (!engine::JvmHost::create({argv[1], engine::JvmHost::desktopOptions(argv[2])})) return 1;
    sqldb::Connection db;
    const bool read = db.open(argv[3], SQLITE_OPEN_READONLY, lexavine::kDbPassphrase, lexavine::kDbPassphraseLength) &&
                      db.exec("SELECT count(*) FROM sqlite_master");
    if (!read) return 1;
    std::fprintf(stderr, "floor reached\n");
    return 0;
}
