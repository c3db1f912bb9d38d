// With a bound of 4 lines, `five_lines` fails and `four_lines` passes; the
// braces in the text and the comment below do not count.
int four_lines(int x) {
    const char* braces = "{{{";
    return x + braces[0];
}

int five_lines(int x) {
    // }}}
    x += 1;
    return x;
}
