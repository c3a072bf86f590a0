/* The file system's floor for writing the files of a run: for each line
   "NAME SIZE" of SIZES, a file of SIZE bytes created under a temporary name
   in DIR, written in one call, closed and renamed to NAME, one after the
   other, as a program that keeps every file whole must do at the least.
   Usage: file_floor SIZES DIR */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char* readAll(const char* path, size_t* size) {
  FILE* in = fopen(path, "rb");
  if (in == NULL) return NULL;
  size_t capacity = 1 << 16, used = 0;
  char* text = malloc(capacity + 1);
  for (size_t got; text != NULL && (got = fread(text + used, 1, capacity - used, in)) > 0;) {
    used += got;
    if (used == capacity) text = realloc(text, (capacity *= 2) + 1);
  }
  fclose(in);
  if (text != NULL) text[used] = '\0';
  *size = used;
  return text;
}

static int fail(const char* what) {
  fprintf(stderr, "file_floor: %s: %s\n", what, strerror(errno));
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: file_floor SIZES DIR\n");
    return 2;
  }
  size_t listSize = 0;
  char* list = readAll(argv[1], &listSize);
  if (list == NULL) return fail(argv[1]);
  mkdir(argv[2], 0777);
  const int dir = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail(argv[2]);

  size_t largest = 0;
  for (char* line = list; *line != '\0';) {
    char* blank = strchr(line, ' ');
    if (blank == NULL) break;
    const size_t size = strtoul(blank + 1, &line, 10);
    if (size > largest) largest = size;
    while (*line == '\n') ++line;
  }
  char* content = malloc(largest + 1);
  memset(content, 'x', largest + 1);

  char temporary[64];
  unsigned long count = 0;
  for (char* line = list; *line != '\0'; ++count) {
    char* blank = strchr(line, ' ');
    if (blank == NULL) break;
    *blank = '\0';
    const char* name = line;
    const size_t size = strtoul(blank + 1, &line, 10);
    while (*line == '\n') ++line;
    snprintf(temporary, sizeof temporary, ".floor-%ld-%lu.tmp", (long)getpid(), count);
    const int fd = openat(dir, temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(temporary);
    if (write(fd, content, size) != (ssize_t)size) return fail(temporary);
    if (close(fd) != 0) return fail(temporary);
    if (renameat(dir, temporary, dir, name) != 0) return fail(name);
  }
  printf("%lu files\n", count);
  return 0;
}
