/* largest's job in plain C stdio: the yardstick that bench/run measures it by. */
#include <stdio.h>

int main(void) {
    int first = 0;
    int second = 0;
    int third = 0;

    if (scanf("%d %d %d", &first, &second, &third) < 0) {
        first = 0;
    }
    int result = first > second ? first : second;
    result = result > third ? result : third;
    printf("%d\n", result);
    return 0;
}
