#pragma once

// The buffer under cout: it collects what cout writes and hands it to
// send(data, size) on each flush (every line end, and each prompt before
// the program waits for input), or when full. send is the platform's
// checked write, which ends the program itself when the output is gone.

#include <cstddef>
#include <iostream>
#include <streambuf>

template <void (*send)(const char*, std::size_t)>
class outbuf : public std::streambuf {
public:
    outbuf() { setp(area, area + sizeof area); }

protected:
    int_type overflow(int_type c) override
    {
        hand_on();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        hand_on();
        return 0;
    }

private:
    char area[4096];

    void hand_on()
    {
        send(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(area, area + sizeof area);
    }
};

// Puts an outbuf<send> under cout. It is never destroyed: cout is flushed
// once more when the program ends, after every object of the program's
// own is gone.
template <void (*send)(const char*, std::size_t)>
void send_cout_to()
{
    union holder {
        outbuf<send> buf;
        holder() : buf() {}
        ~holder() {}
    };
    static holder out;
    std::cout.rdbuf(&out.buf);
}
