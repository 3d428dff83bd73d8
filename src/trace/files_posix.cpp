/*
 * Writes a file under a temporary name beside the target and renames it into place once every byte
 * is written and the descriptor closed, so a failed write leaves the target as it was. The result
 * is empty on success, else a message.
 */
#include "trace/files.h"

#include "trace/text.h"
#include "trace/texts.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The system's message for err, in the language of the locale, turned
// from the locale's character set into UTF-8.
std::string system_words(int err)
{
    // A program starts in the "C" locale, where strerror would not use the user's language.
    std::setlocale(LC_MESSAGES, "");
    return utf8_of_local(std::strerror(err));
}

std::string why(std::string_view text, const std::string& name, int err)
{
    return filled(text, {{"f", name}, {"why", system_words(err)}});
}

} // namespace

std::string write_file(const std::string& name, std::string_view bytes)
{
    std::string temp;
    int fd = -1;
    for (int i = 0; fd < 0 && i < 100; ++i) {
        temp = name + "." + std::to_string(getpid()) + "-" + std::to_string(i) + ".tmp";
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another number.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return why(cannot_open, name, errno);
    int err = 0;
    for (std::size_t at = 0; at < bytes.size() && !err;) {
        ssize_t k = write(fd, bytes.data() + at, bytes.size() - at);
        // An interrupted write leaves `at` unchanged and is repeated.
        if (k < 0 && errno != EINTR)
            err = errno;
        else if (k > 0)
            at += static_cast<std::size_t>(k);
    }
    if (close(fd) != 0 && !err)
        err = errno;
    if (!err && std::rename(temp.c_str(), name.c_str()) != 0)
        err = errno;
    if (err) {
        unlink(temp.c_str());
        return why(cannot_write, name, err);
    }
    return "";
}
