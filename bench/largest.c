/* SPDX-FileCopyrightText: 2026 The recip-largest developers */
/* SPDX-License-Identifier: MIT */

/* largest's job in plain C stdio: the yardstick that bench/run measures it by. */
#include <stdio.h>

int main(void) {
    int first = 0;
    int second = 0;
    int third = 0;

    /* As in largest, a value that is not read stays 0, so the count of
       values read is not needed. */
    const int got = scanf("%d %d %d", &first, &second, &third);
    (void)got;
    int result = first > second ? first : second;
    result = result > third ? result : third;
    printf("%d\n", result);
    return 0;
}
