/* recip's job in plain C stdio: the yardstick that bench/run measures it by. */
#include <stdio.h>

int main(void) {
    int numerador = 0;
    int denominador = 0;

    fputs("Introduce el numerador: ", stdout);
    fflush(stdout);
    if (scanf("%d", &numerador) != 1) {
        numerador = 0;
    }
    fputs("Introduce el denominador: ", stdout);
    fflush(stdout);
    if (scanf("%d", &denominador) != 1) {
        denominador = 0;
    }
    printf("El inverso del numero racional es: %d/%d\n", denominador, numerador);
    return 0;
}
