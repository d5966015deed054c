// The floor of a command over a robots.txt file: a process that reads the whole file and splits it
// into lines, and does nothing else. The command line benchmark measures vantor against it.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) return 2;
    std::string text;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    std::printf("%zu lines\n", lines.size());
    return 0;
}
