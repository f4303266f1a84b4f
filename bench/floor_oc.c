/* The floor of a one-report-per-photo folder job: what the file system alone costs.
 *
 *   floor_oc TREE OUT [THREADS]
 *
 * Lists TREE (one level), then on THREADS threads (default 8) reads the first 8 KB of
 * each regular file and creates OUT/NAME.csv holding 4 KB, each thread taking the next
 * name from a shared counter. No parsing, no rendering, no flush: a report job cannot
 * cost less than this. OUT must exist. Prints nothing; exits 1 on the first failure.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>

#include "floor_tree.h"

static int g_tree, g_out;
static atomic_int g_failed;

static void* worker(void* unused) {
  (void)unused;
  char in[8192], out[4096], name[4096];
  memset(out, 'x', sizeof(out));
  for (const char* pszName; (pszName = floor_next()) != NULL;) {
    int fd = openat(g_tree, pszName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue; /* gone since the listing */
    ssize_t n = read(fd, in, sizeof(in));
    close(fd);
    if (n < 0) continue;
    out[0] = in[0]; /* the report depends on the photo */
    snprintf(name, sizeof(name), "%s.csv", pszName);
    int fo = openat(g_out, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fo < 0 || write(fo, out, sizeof(out)) != (ssize_t)sizeof(out)) atomic_store(&g_failed, 1);
    if (fo >= 0) close(fo);
  }
  return NULL;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: floor_oc TREE OUT [THREADS]\n");
    return 2;
  }
  int threads = argc > 3 ? atoi(argv[3]) : 8;
  if (threads < 1 || threads > 256) threads = 8;
  g_tree = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  g_out = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_tree < 0 || g_out < 0) {
    perror("open");
    return 1;
  }
  if (!floor_list(g_tree)) return 1;
  floor_run(threads, worker);
  return atomic_load(&g_failed) ? 1 : 0;
}
