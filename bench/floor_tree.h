/* What the floor programs share: the regular files of one folder level, handed out one
 * by one from a shared counter to a pool of threads. */
#pragma once

#include <dirent.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char** g_names;
static size_t g_count;
static atomic_size_t g_next;

/* Lists the regular files of the folder fd, leaving out names that start with "." (the
 * floors' own hidden names); false when the folder cannot be read. */
static int floor_list(int fd) {
  DIR* dir = fdopendir(dup(fd));
  if (!dir) return 0;
  size_t cap = 1024;
  g_names = malloc(cap * sizeof(char*));
  struct dirent* e;
  while ((e = readdir(dir)) != NULL) {
    if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
    if (e->d_name[0] == '.') continue;
    if (g_count == cap) g_names = realloc(g_names, (cap *= 2) * sizeof(char*));
    g_names[g_count++] = strdup(e->d_name);
  }
  closedir(dir);
  return 1;
}

/* The next listed name for a worker, NULL once all are taken. */
static const char* floor_next(void) {
  size_t i = atomic_fetch_add(&g_next, 1);
  return i < g_count ? g_names[i] : NULL;
}

/* Runs worker on THREADS threads and waits for them all. */
static void floor_run(int threads, void* (*worker)(void*)) {
  pthread_t* t = malloc((size_t)threads * sizeof(pthread_t));
  for (int i = 0; i < threads; ++i) pthread_create(&t[i], NULL, worker, NULL);
  for (int i = 0; i < threads; ++i) pthread_join(t[i], NULL);
  free(t);
}
