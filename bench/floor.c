/* The floor the program is measured against: the least work that shows the
 * same screens. It reads the card file in one go, draws the screens that
 * bench_screens recorded (the first in full, each later one as the cells that
 * changed, every screen in one write), and on F7 writes the card file's bytes
 * the safe way: a new file, fsync, rename over the old one, fsync of the
 * directory.
 *
 *   floor CARDFILE SCREENS
 *
 * Every key but q moves on to the next recorded screen; F7 saves first.
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

enum { ROWS = 25, COLUMNS = 80, CELL = 6, SCREEN = ROWS * COLUMNS * CELL + 3 };

/* The PC colours as the program shows them on the benchmark's
 * xterm-256color: the nearest entries of the 256-colour palette. */
static const int palette_of_pc[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

static char out[1 << 16];
static size_t used;

static void put(const char *text, size_t length) {
    memcpy(out + used, text, length);
    used += length;
}

static void flush_out(void) {
    size_t done = 0;
    while (done < used) {
        ssize_t n = write(1, out + done, used - done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    used = 0;
}

static void set_colour(unsigned char attr) {
    char text[40];
    int length = snprintf(text, sizeof text, "\33[%s38;5;%d;48;5;%dm", (attr & 0x80) ? "5;" : "0;",
                          palette_of_pc[attr & 15], palette_of_pc[(attr >> 4) & 7]);
    put(text, (size_t)length);
}

/* Draws `screen`, sending only the cells that differ from `shown` (all of
 * them when `shown` is NULL). */
static void draw(const unsigned char *screen, const unsigned char *shown) {
    int colour = -1, at_row = -1, at_column = -1;
    char text[32];
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column) {
            const unsigned char *cell = screen + (row * COLUMNS + column) * CELL;
            if (shown && memcmp(cell, shown + (row * COLUMNS + column) * CELL, CELL) == 0) continue;
            if (row != at_row || column != at_column)
                put(text, (size_t)snprintf(text, sizeof text, "\33[%d;%dH", row + 1, column + 1));
            if (cell[0] != colour) set_colour(cell[0]);
            colour = cell[0];
            put((const char *)cell + 2, cell[1]);
            at_row = row;
            at_column = column + 1;
        }
    const unsigned char *cursor = screen + ROWS * COLUMNS * CELL;
    put(text, (size_t)snprintf(text, sizeof text, "\33[%d;%dH\33[?25%c", cursor[0] + 1, cursor[1] + 1,
                               cursor[2] ? 'h' : 'l'));
    flush_out();
}

static unsigned char *read_whole(const char *name, size_t *size) {
    int fd = open(name, O_RDONLY);
    if (fd < 0) return NULL;
    off_t length = lseek(fd, 0, SEEK_END);
    unsigned char *data = malloc(length > 0 ? (size_t)length : 1);
    *size = (size_t)pread(fd, data, (size_t)length, 0);
    close(fd);
    return data;
}

static int save(const char *name, const unsigned char *data, size_t size) {
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", name);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0600);
    if (fd < 0) return -1;
    int ok = write(fd, data, size) == (ssize_t)size && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary, name) != 0) {
        unlink(temporary);
        return -1;
    }
    int directory = open(".", O_RDONLY | O_DIRECTORY);
    if (directory < 0) return -1;
    ok = fsync(directory) == 0;
    close(directory);
    return ok ? 0 : -1;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: floor CARDFILE SCREENS\n");
        return 2;
    }
    size_t card_bytes = 0, screen_bytes = 0;
    unsigned char *cards = read_whole(argv[1], &card_bytes);
    unsigned char *screens = read_whole(argv[2], &screen_bytes);
    if (!cards || !screens || screen_bytes < SCREEN) {
        fprintf(stderr, "floor: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    const size_t count = screen_bytes / SCREEN;

    struct termios saved, raw;
    tcgetattr(0, &saved);
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSADRAIN, &raw);
    put("\33[?1049h", 8);

    size_t current = 0;
    draw(screens, NULL);
    char keys[64];
    ssize_t n;
    while ((n = read(0, keys, sizeof keys)) > 0) {
        if (keys[0] == 'q') break;
        /* A failed save leaves the old file; the screen moves on all the same. */
        if (n >= 5 && memcmp(keys, "\33[18~", 5) == 0 && save(argv[1], cards, card_bytes) != 0)
            fprintf(stderr, "floor: cannot save %s\n", argv[1]);
        if (current + 1 < count) {
            ++current;
            draw(screens + current * SCREEN, screens + (current - 1) * SCREEN);
        }
    }
    put("\33[0m\33[?25h\33[?1049l", 18);
    flush_out();
    tcsetattr(0, TCSADRAIN, &saved);
    free(cards);
    free(screens);
    return 0;
}
