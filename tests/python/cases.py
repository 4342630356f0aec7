"""Properties, languages and the questions asked about them, shared by the
tests that hold the package to the command line's answers."""

import vandrel

ONE_SUBSTITUTION = "@Transducer 0 1 * 0\n0 0 0 0\n0 1 1 0\n0 0 1 1\n0 1 0 1\n1 0 0 1\n1 1 1 1\n"
WATSON_CRICK = "@Transducer 0 * 0\n0 a t 0\n0 t a 0\n0 c g 0\n0 g c 0\n"
ANTIMORPHISM = "@Theta\na t\nt a\nc g\ng c\n"

# (property, language text): every property kind, languages that do and do
# not satisfy it.
SATISFACTION = [
    (vandrel.prefix, "0+10+110"),
    (vandrel.prefix, "0+01"),
    (vandrel.suffix, "0+10+110"),
    (vandrel.suffix, "0+01+11"),
    (vandrel.bifix, "01+10"),
    (vandrel.bifix, "0+010"),
    (vandrel.infix, "00+11"),
    (vandrel.infix, "1+010"),
    (vandrel.outfix, "00+11"),
    (vandrel.outfix, "00+010"),
    (vandrel.hypercode, "ab+ba"),
    (vandrel.hypercode, "ab+aab"),
    (vandrel.code, "0+01+11"),
    (vandrel.code, "0+01+10"),
    (vandrel.trajectory("1*0*"), "ab+ba"),
    (vandrel.trajectory("1*0*"), "a+ab"),
    (vandrel.input_altering("1*0*"), "0+10"),
    (vandrel.error_detecting(ONE_SUBSTITUTION), "000+111"),
    (vandrel.error_detecting(ONE_SUBSTITUTION), "000+001"),
    (vandrel.error_correcting(ONE_SUBSTITUTION), "00000+11111"),
    (vandrel.error_correcting(ONE_SUBSTITUTION), "000+011"),
    (vandrel.theta(WATSON_CRICK, ANTIMORPHISM), "aac+ccg"),
    (vandrel.theta(WATSON_CRICK, ANTIMORPHISM), "aat+ccg"),
]

# (property, language text) for the exact maximality question.
MAXIMALITY = [
    (vandrel.prefix, "0+10+110"),
    (vandrel.prefix, "0+10+11"),
    (vandrel.suffix, "0+01+11"),
    (vandrel.infix, "00+11"),
    (vandrel.code, "0+10+11"),
    (vandrel.code, "0+01"),
    (vandrel.trajectory("1*0*"), "ab+ba"),
    (vandrel.error_detecting(ONE_SUBSTITUTION), "000+111"),
]

# (property, N, L, S) for construction; the fixed kinds build block codes,
# the same every time.
CONSTRUCTION = [
    (vandrel.prefix, 4, 3, 2),
    (vandrel.infix, 5, 2, 3),
    (vandrel.code, 2, 4, 2),
]
