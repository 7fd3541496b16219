/* The reference of a long control-file request: a small C program that reads the whole request
 * file into memory (one copy, as any reader that must see all of it before answering), takes
 * the text after "<envelope>ECHO;" and writes it as the reply, through a temporary file renamed
 * over the reply's path, as the runtime does.
 * Usage: ref_request_reply <request file> <envelope> <reply file> */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    FILE* in = fopen(argv[1], "rb");
    if (!in || fseek(in, 0, SEEK_END) != 0) return 1;
    const long size = ftell(in);
    rewind(in);
    char* request = malloc(size > 0 ? (size_t)size : 1);
    if (!request || fread(request, 1, (size_t)size, in) != (size_t)size) return 1;
    fclose(in);
    const size_t skip = strlen(argv[2]) + strlen("ECHO;");
    if ((size_t)size < skip) return 1;
    char temporary[4096];
    if (snprintf(temporary, sizeof temporary, "%s.tmp-%ld", argv[3], (long)getpid()) >= (int)sizeof temporary)
        return 2;
    FILE* out = fopen(temporary, "wb");
    if (!out) return 1;
    const int written = fwrite(request + skip, 1, (size_t)size - skip, out) == (size_t)size - skip;
    if (fclose(out) != 0 || !written || rename(temporary, argv[3]) != 0) {
        unlink(temporary);
        return 1;
    }
    free(request);
    return 0;
}
