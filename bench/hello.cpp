// The yardstick of trace_bench: the least a C++ program does.
#include <iostream>

int main()
{
    std::cout << "Hello, world!\n";
}
