/* SPDX-FileCopyrightText: 2026 The recip-largest developers */
/* SPDX-License-Identifier: MIT */

/* recip's job in plain C stdio: the yardstick that bench/run measures it by. */
#include <stdio.h>

int main(void) {
    int numerador = 0;
    int denominador = 0;

    /* As in recip, a value that is not read stays 0, so the counts of
       values read are not needed. */
    fputs("Introduce el numerador: ", stdout);
    fflush(stdout);
    const int got_numerador = scanf("%d", &numerador);
    fputs("Introduce el denominador: ", stdout);
    fflush(stdout);
    const int got_denominador = scanf("%d", &denominador);
    (void)got_numerador;
    (void)got_denominador;
    printf("El inverso del numero racional es: %d/%d\n", denominador, numerador);
    return 0;
}
