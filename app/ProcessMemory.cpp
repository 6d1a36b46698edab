/*
 * Turns the resident page count in /proc/self/statm into KiB.
 */
#include "app/ProcessMemory.h"

#include <cstdio>

#include <unistd.h>

namespace App::Main {

long ResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (n != 2 || resident < 0 || pageSize <= 0) return -1;
    // 4096-byte pages count 4 KiB each, so 250 resident pages give 1000.
    return resident * (pageSize / 1024);
}

}  // namespace App::Main
