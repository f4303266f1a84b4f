/* The floor of a folder job that rewrites every photo safely: what the file system
 * alone costs to replace each file by a complete new one.
 *
 *   floor_bd TREE [THREADS] [flush|noflush]
 *
 * Lists TREE (one level), then on THREADS threads (default 24) takes each regular
 * file: reads its first 8 KB, creates an unnamed temporary file in TREE, writes those
 * 8 KB with one byte changed and copies the rest in the kernel, flushes it to the disk
 * (unless noflush), links it under a hidden name and renames it over the file; the
 * folder is flushed once at the end. No parsing, no lock, no attributes: a rewrite
 * that keeps every photo old-or-new cannot cost less than this. With noflush it shows
 * what the replace costs before any flush. Prints nothing; exits 1 on the first failure.
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "floor_tree.h"

static int g_tree;
static int g_flush = 1;
static atomic_int g_failed;

static int replace(const char* name) {
  int src = openat(g_tree, name, O_RDONLY | O_CLOEXEC);
  if (src < 0) return 0; /* gone since the listing */
  struct stat st;
  char head[8192];
  ssize_t n = fstat(src, &st) == 0 ? pread(src, head, sizeof(head), 0) : -1;
  int tmp = n > 0 ? openat(g_tree, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644) : -1;
  int ok = tmp >= 0;
  if (ok) {
    head[n - 1] ^= 1; /* the rewrite changes the header */
    ok = write(tmp, head, (size_t)n) == n;
  }
  loff_t in = n;
  for (size_t left = ok ? (size_t)(st.st_size - n) : 0; ok && left > 0;) {
    ssize_t r = copy_file_range(src, &in, tmp, NULL, left, 0);
    ok = r > 0;
    if (ok) left -= (size_t)r;
  }
  if (ok && g_flush) ok = fsync(tmp) == 0;
  if (ok) {
    char proc[64], hidden[4096];
    snprintf(proc, sizeof(proc), "/proc/self/fd/%d", tmp);
    snprintf(hidden, sizeof(hidden), ".floor-%s", name);
    ok = linkat(AT_FDCWD, proc, g_tree, hidden, AT_SYMLINK_FOLLOW) == 0 && renameat(g_tree, hidden, g_tree, name) == 0;
  }
  if (tmp >= 0) close(tmp);
  close(src);
  return ok;
}

static void* worker(void* unused) {
  (void)unused;
  for (const char* pszName; (pszName = floor_next()) != NULL;)
    if (!replace(pszName)) atomic_store(&g_failed, 1);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: floor_bd TREE [THREADS] [flush|noflush]\n");
    return 2;
  }
  int threads = argc > 2 ? atoi(argv[2]) : 24;
  if (threads < 1 || threads > 256) threads = 24;
  g_flush = !(argc > 3 && strcmp(argv[3], "noflush") == 0);
  g_tree = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_tree < 0) {
    perror("open");
    return 1;
  }
  if (!floor_list(g_tree)) return 1;
  floor_run(threads, worker);
  if (g_flush && fsync(g_tree) != 0) atomic_store(&g_failed, 1);
  return atomic_load(&g_failed) ? 1 : 0;
}
