#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("sonarklink-cli %d.%d.%d.%d\n", SONARK_VERSION_MAJOR, SONARK_VERSION_MINOR,
                    SONARK_VERSION_PATCH, SONARK_VERSION_TWEAK);
        return 0;
    }
    std::fprintf(stderr, "usage: sonarklink-cli --version\n");
    return 2;
}
