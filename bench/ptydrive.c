/* Runs one command in a new 80 x 25 pseudo-terminal, as a user at a terminal
 * would see it: the time to the first full screen, then for each key given
 * the time from sending it to the last byte of the answer and the bytes the
 * answer took; at the end the command's peak resident memory.
 *
 *   ptydrive [-q QUIET_MS] [-k KEY]... -- COMMAND [ARG]...
 *
 * KEY: Esc, PgDn or F7. A screen counts as complete when the terminal has
 * been quiet for QUIET_MS (default 200) after its last byte; its time is
 * that of its last byte. Prints lines of "start MS BYTES", "KEY MS BYTES"
 * and "maxrss KB"; a step that gets no answer within 10 s prints -1.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MAX_KEYS = 64, GIVE_UP_MS = 10000 };

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static const char *key_bytes(const char *name) {
    if (strcmp(name, "Esc") == 0) return "\33";
    if (strcmp(name, "PgDn") == 0) return "\33[6~";
    if (strcmp(name, "F7") == 0) return "\33[18~";
    return NULL;
}

/* Reads the answer that began after `since`: returns the time of its last
 * byte after `since`, or -1 when nothing came. */
static double read_answer(int master, double since, int quiet_ms, long *bytes) {
    double last = -1;
    char buffer[65536];
    *bytes = 0;
    for (;;) {
        struct pollfd watch = {master, POLLIN, 0};
        int wait_ms = last < 0 ? GIVE_UP_MS : quiet_ms;
        int ready = poll(&watch, 1, wait_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  /* the command ended */
        last = now_ms();
        *bytes += n;
    }
    return last < 0 ? -1 : last - since;
}

int main(int argc, char **argv) {
    int quiet_ms = 200;
    const char *keys[MAX_KEYS];
    int key_count = 0;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "-q") == 0 && i + 1 < argc) {
            quiet_ms = atoi(argv[++i]);
        } else if (strcmp(argv[i], "-k") == 0 && i + 1 < argc && key_count < MAX_KEYS && key_bytes(argv[i + 1])) {
            keys[key_count++] = argv[++i];
        } else {
            fprintf(stderr, "usage: ptydrive [-q QUIET_MS] [-k Esc|PgDn|F7]... -- COMMAND [ARG]...\n");
            return 2;
        }
    }
    if (i + 1 >= argc) {
        fprintf(stderr, "ptydrive: no command\n");
        return 2;
    }
    char **command = argv + i + 1;

    struct winsize size = {25, 80, 0, 0};
    int master;
    double started = now_ms();
    pid_t child = forkpty(&master, NULL, NULL, &size);
    if (child < 0) {
        perror("ptydrive: forkpty");
        return 1;
    }
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }

    long bytes;
    double ms = read_answer(master, started, quiet_ms, &bytes);
    printf("start %.3f %ld\n", ms, bytes);
    for (int k = 0; k < key_count; ++k) {
        const char *sequence = key_bytes(keys[k]);
        double sent = now_ms();
        if (write(master, sequence, strlen(sequence)) < 0) break;
        ms = read_answer(master, sent, quiet_ms, &bytes);
        printf("%s %.3f %ld\n", keys[k], ms, bytes);
    }

    kill(child, SIGTERM);
    /* Keep reading so that the command never blocks on a full terminal. */
    long ignored;
    read_answer(master, now_ms(), 50, &ignored);
    int status;
    struct rusage usage;
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    printf("maxrss %ld\n", usage.ru_maxrss);
    close(master);
    return 0;
}
