#pragma once

// The files roots-trace writes (its pictures), each into what its name
// names, as the shell's > would write it. A name that exists and is not a
// regular file (a device, a FIFO, /dev/stdout) is opened and written as it
// is; a link is followed, and its target is what changes; a regular file
// with more than one name (hard links), or one that cannot be replaced
// while keeping its owner, is written in place. Any other regular file,
// and a new one, is written whole to a temporary name in its own folder
// and then renamed, so that it is complete or absent; it keeps its mode,
// and its owner and group where the user may give them.
//
// A name is the command line's bytes on POSIX (shown through the locale's
// character set only in a message), UTF-8 on Windows (opened through the
// wide-character calls).

#include <string>
#include <vector>

struct output_file {
    std::string name, bytes;
};

// Writes every file: every temporary is written before any is renamed
// into place, so that a failure leaves every replaced target as it was. A
// signal that ends the program meanwhile (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGXFSZ) removes the temporaries first. "" when done,
// else the words for why not, with the system's own message in the user's
// language, in UTF-8: "не удалось открыть «...»: ", "не удалось записать
// «...»: " or, naming the folder, "не удалось создать файл в каталоге
// «...»: ".
std::string write_files(const std::vector<output_file>& files);

// Whether two names name the same file once links are followed (the same
// file that exists, or the same name in the same folder).
bool same_file(const std::string& a, const std::string& b);
