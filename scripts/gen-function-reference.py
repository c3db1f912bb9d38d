#!/usr/bin/python3
"""Writes the reference table of a function family: each case's result as
LibreOffice Calc computes it, driven headless through its Python bridge
(python3-uno). Run once by hand per family and commit the output:

    /usr/bin/python3 scripts/gen-function-reference.py statistics \
        > components/functions/tests/data/statistics-reference.tsv
    /usr/bin/python3 scripts/gen-function-reference.py financial \
        > components/functions/tests/data/financial-reference.tsv

Columns (tab-separated): function, arguments, Calc's result, our expected
result, relative tolerance, note. Arguments are written as in a formula with
";" between them; arrays as {1;2|3;4} (";" between columns, "|" between
rows); an empty argument is omitted. Results are numbers (17 significant
digits), error literals, or arrays in the same form. Where this system
deliberately differs from Calc, the expected column holds our result and the
note says why; otherwise it repeats Calc's result.
"""
import math
import re
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.table import CellRangeAddress  # noqa: F401  (keeps the bridge's types loaded)

# (function, arguments[, (rows, cols) of an array result]) per family.
STATISTICS = [
    # Means, spreads and moments.
    ('AVERAGE', '1;2;3;4;10'), ('AVERAGE', '{1;2|3;"x"}'), ('AVERAGE', '1;"2"'),
    ('AVERAGEA', '{1;"x";TRUE}'), ('AVERAGEA', '2;TRUE'),
    ('MEDIAN', '{1;2;3;4}'), ('MEDIAN', '5;1;3'), ('MEDIAN', '1E+308;1.5E+308'),
    ('STDEV.S', '2;4;4;4;5;5;7;9'), ('STDEV.S', '5'), ('STDEV.P', '2;4;4;4;5;5;7;9'), ('STDEV.P', '5'),
    ('STDEV', '1.5;2.5;10'), ('STDEVP', '1.5;2.5;10'),
    ('STDEVA', '{1;"x";TRUE;4}'), ('STDEVPA', '{1;"x";TRUE;4}'),
    ('VAR.S', '2;4;4;4;5;5;7;9'), ('VAR.P', '2;4;4;4;5;5;7;9'), ('VAR', '1000000000;1000000001;1000000002'), ('VARP', '3'),
    ('VARA', '{1;"x";TRUE;4}'), ('VARPA', '{1;"x";TRUE;4}'),
    ('MIN', '3;-1;2'), ('MIN', '{"a";"b"}'), ('MINA', '{3;"a";TRUE}'), ('MAX', '3;-1;2'), ('MAXA', '{-3;"a";FALSE}'),
    ('DEVSQ', '4;5;8;7;11;4;3'), ('AVEDEV', '4;5;6;7;5;4;3'),
    ('GEOMEAN', '4;5;8;7;11;4;3'), ('GEOMEAN', '4;0'), ('HARMEAN', '4;5;8;7;11;4;3'), ('HARMEAN', '-1;2'),
    ('KURT', '3;4;5;2;3;4;5;6;4;7'), ('KURT', '1;2;3'), ('KURT', '2;2;2;2'),
    ('SKEW', '3;4;5;2;3;4;5;6;4;7'), ('SKEW', '1;2'), ('SKEW.P', '3;4;5;2;3;4;5;6;4;7'), ('SKEW.P', '1;1'),
    ('STANDARDIZE', '42;40;1.5'), ('STANDARDIZE', '42;40;0'),
    ('TRIMMEAN', '{4;5;6;7;2;3;4;5;1;2};0.25'), ('TRIMMEAN', '{4;5;6;7;2;3;4;5;1;2;3};0.2'), ('TRIMMEAN', '{1;2};1'),
    # Modes.
    ('MODE', '{1;2;2;3;3}'), ('MODE.SNGL', '{5.6;4;4;3;2;4}'), ('MODE', '{1;2;3}'),
    ('MODE.MULT', '{1;2;2;3;3}', (2, 1)),
    # k-th values, percentiles, quartiles.
    ('LARGE', '{3;1;2};1.2'), ('LARGE', '{3;5;3;5;4|4;2;4;6;7};3'), ('SMALL', '{3;5;3;5;4|4;2;4;6;7};4'), ('SMALL', '{3;1;2};0'),
    ('PERCENTILE.INC', '{1;2;3;4};0.5'), ('PERCENTILE.INC', '{1;3;2;4};0.3'), ('PERCENTILE', '{1;2;3;4};1.5'),
    ('PERCENTILE.EXC', '{1;2;3;4};0.1'), ('PERCENTILE.EXC', '{1;2;3;4;5;6;7;8;9};0.25'),
    ('QUARTILE.INC', '{1;2;4;7;8;9;10;12};1'), ('QUARTILE.INC', '{1;2;4;7;8;9;10;12};4.9'), ('QUARTILE', '{1;2;4;7;8;9;10;12};3'),
    ('QUARTILE.EXC', '{6;7;15;36;39;40;41;42;43;47;49};1'), ('QUARTILE.EXC', '{6;7;15;36;39;40;41;42;43;47;49};3'),
    ('QUARTILE.EXC', '{1;2;3};4'),
    # Ranks and percent ranks.
    ('RANK.EQ', '2;{1;2;2;3}'), ('RANK.AVG', '2;{1;2;2;3}'), ('RANK.EQ', '2;{1;2;2;3};1'), ('RANK.AVG', '2;{1;2;2;3};1'),
    ('RANK', '7;{7;3.5;3.5;1;2}'), ('RANK.EQ', '5;{1;2;2;3}'),
    ('PERCENTRANK.INC', '{1;2;3;4};2.5'), ('PERCENTRANK.INC', '{13;12;11;8;4;3;2;1;1;1};2'), ('PERCENTRANK.INC', '{1;2;3;4};2;1'),
    ('PERCENTRANK.INC', '{1;2;3};3.5'), ('PERCENTRANK', '{13;12;11;8;4;3;2;1;1;1};5;5'),
    ('PERCENTRANK.EXC', '{1;2;3;6;6;6;7;8;9};7'), ('PERCENTRANK.EXC', '{1;2;3;6;6;6;7;8;9};5.43;4'),
    # Counts and frequencies.
    ('COUNT', '1;"2";"x";TRUE'), ('COUNT', '{1;"2";TRUE}'), ('COUNTA', '1;"";TRUE'), ('COUNTBLANK', '{"";1}'),
    ('FREQUENCY', '{1;2;3;4;5};{3;1}', (3, 1)), ('FREQUENCY', '{79;85;78;85;50;81;95;88;97};{70;79;89}', (4, 1)),
    # Continuous distributions.
    ('NORM.DIST', '42;40;1.5;TRUE'), ('NORM.DIST', '42;40;1.5;FALSE'), ('NORMDIST', '-3;1;2;TRUE'), ('NORM.DIST', '1;0;0;TRUE'),
    ('NORM.INV', '0.908789;40;1.5'), ('NORMINV', '0.001;0;1'), ('NORM.INV', '0;0;1'),
    ('NORM.S.DIST', '1.333333;TRUE'), ('NORM.S.DIST', '1.333333;FALSE'), ('NORM.S.DIST', '-6;TRUE'), ('NORM.S.DIST', '0;TRUE'),
    ('NORM.S.DIST', '0.3;TRUE'), ('NORMSDIST', '0'), ('NORMSDIST', '8'),
    ('NORM.S.INV', '0.908789'), ('NORM.S.INV', '0.5'), ('NORM.S.INV', '0.01'), ('NORM.S.INV', '1E-10'), ('NORM.S.INV', '0.999'),
    ('NORMSINV', '0.3'), ('NORM.S.INV', '1'),
    ('LOGNORM.DIST', '4;3.5;1.2;TRUE'), ('LOGNORM.DIST', '4;3.5;1.2;FALSE'), ('LOGNORMDIST', '4;3.5;1.2'), ('LOGNORM.DIST', '0;3.5;1.2;TRUE'),
    ('LOGNORM.INV', '0.039084;3.5;1.2'), ('LOGINV', '0.5;0;1'),
    ('T.DIST', '60;1;TRUE'), ('T.DIST', '8;3;FALSE'), ('T.DIST', '-1.5;4;TRUE'), ('T.DIST', '1;1.9;TRUE'), ('T.DIST', '1;0.5;"x"'),
    ('T.DIST.2T', '1.959999998;60'), ('T.DIST.2T', '0.5;3'), ('T.DIST.RT', '1.959999998;60'), ('T.DIST.RT', '-0.5;3'),
    ('TDIST', '1.959999998;60;2'), ('TDIST', '1.959999998;60;1'), ('TDIST', '-1;10;1'), ('TDIST', '1;10;3'),
    ('T.INV', '0.75;2'), ('T.INV', '0.05;10'), ('T.INV', '0.5;10'), ('T.INV', '0.999;3'),
    ('T.INV.2T', '0.546449;60'), ('T.INV.2T', '0.01;1'), ('T.INV.2T', '1;10'), ('TINV', '0.05;30'),
    ('CHISQ.DIST', '0.5;1;TRUE'), ('CHISQ.DIST', '2;3;FALSE'), ('CHISQ.DIST', '0;2;FALSE'), ('CHISQ.DIST', '0;1;FALSE'),
    ('CHISQ.DIST', '1;1E+11;TRUE'), ('CHISQ.DIST', '30;10;TRUE'),
    ('CHISQ.DIST.RT', '18.307;10'), ('CHIDIST', '3;4'), ('CHISQ.DIST.RT', '150;100'),
    ('CHISQ.INV', '0.93;1'), ('CHISQ.INV', '0.6;2'), ('CHISQ.INV', '0;5'), ('CHISQ.INV.RT', '0.050001;10'), ('CHIINV', '0.5;3'),
    ('CHISQ.INV.RT', '1;4'),
    ('F.DIST', '15.2069;6;4;TRUE'), ('F.DIST', '15.2069;6;4;FALSE'), ('F.DIST', '0;2;5;FALSE'), ('F.DIST', '0;1;5;FALSE'),
    ('F.DIST', '1.5;3;20;TRUE'), ('F.DIST.RT', '15.2069;6;4'), ('F.DIST.RT', '0;2;5'), ('FDIST', '3;5;12'),
    ('F.INV', '0.01;6;4'), ('F.INV', '0;2;5'), ('F.INV', '0.95;3;10'), ('F.INV.RT', '0.01;6;4'), ('F.INV.RT', '1;2;5'), ('FINV', '0.05;3;10'),
    ('EXPON.DIST', '0.2;10;TRUE'), ('EXPON.DIST', '0.2;10;FALSE'), ('EXPONDIST', '1E-20;1;TRUE'), ('EXPON.DIST', '-1;1;TRUE'),
    ('GAMMA', '2.5'), ('GAMMA', '5'), ('GAMMA', '-0.5'), ('GAMMA', '0'), ('GAMMA', '-2'), ('GAMMA', '172'), ('GAMMA', '0.1'),
    ('GAMMA', '30.5'), ('GAMMA', '-3.75'),
    ('GAMMALN', '4'), ('GAMMALN', '0.5'), ('GAMMALN', '100.25'), ('GAMMALN', '0'), ('GAMMALN.PRECISE', '4.5'), ('GAMMALN', '1E-5'),
    ('GAMMA.DIST', '10.00001131;9;2;FALSE'), ('GAMMA.DIST', '10.00001131;9;2;TRUE'), ('GAMMA.DIST', '0;1;2;FALSE'),
    ('GAMMADIST', '50;20;2;TRUE'), ('GAMMA.DIST', '0.5;0.5;1;TRUE'),
    ('GAMMA.INV', '0.068094;9;2'), ('GAMMA.INV', '0;2;3'), ('GAMMAINV', '0.99;0.5;0.001'),
    ('BETA.DIST', '2;8;10;TRUE;1;3'), ('BETA.DIST', '2;8;10;FALSE;1;3'), ('BETA.DIST', '0.5;2;2;TRUE'), ('BETA.DIST', '2;2;2;TRUE;1;3'),
    ('BETA.DIST', '0.5;2;2;TRUE;1;1'), ('BETA.DIST', '0.3;0.5;0.7;FALSE'), ('BETA.DIST', '0.999;200;3;TRUE'),
    ('BETADIST', '2;8;10;1;3'), ('BETADIST', '0.2;4;5'),
    ('BETA.INV', '0.685470581;8;10;1;3'), ('BETA.INV', '1;2;3;10;20'), ('BETA.INV', '0.3;0.5;0.5'), ('BETAINV', '0.9;2;3'),
    ('WEIBULL.DIST', '105;20;100;TRUE'), ('WEIBULL.DIST', '105;20;100;FALSE'), ('WEIBULL', '0.5;1.5;1;FALSE'),
    ('FISHER', '0.75'), ('FISHER', '1'), ('FISHERINV', '0.972955'), ('FISHERINV', '0'),
    ('PHI', '0.75'), ('PHI', '0'), ('GAUSS', '2'), ('GAUSS', '0'), ('GAUSS', '-0.3'),
    # Correlation and the least-squares line.
    ('CORREL', '{3;2;4;5;6};{9;7;12;15;17}'), ('CORREL', '{1;2;3};{2;4;6}'), ('CORREL', '{1;1;1};{1;2;3}'), ('CORREL', '{1;2};{1;2;3}'),
    ('CORREL', '{1;2;3|4;5;7};{1;2|3;4|5;6}'), ('CORREL', '{1;2;3;4;5;7};{1;2;3;4;5;6}'), ('PEARSON', '{9;7;5;3;1};{10;6;1;5;3}'),
    ('RSQ', '{2;3;9;1;8;7;5};{6;5;11;7;5;4;4}'),
    ('SLOPE', '{2;3;9;1;8;7;5};{6;5;11;7;5;4;4}'), ('SLOPE', '{1;2;"x";4};{1;2;3;4}'),
    ('INTERCEPT', '{2;3;9;1;8};{6;5;11;7;5}'), ('INTERCEPT', '{1};{1}'),
    ('STEYX', '{2;3;9;1;8;7;5};{6;5;11;7;5;4;4}'), ('STEYX', '{1;2};{3;4}'),
    ('FORECAST', '30;{6;7;9;15;21};{20;28;31;38;40}'), ('FORECAST.LINEAR', '4;{2;4;6};{1;2;3}'),
    ('COVARIANCE.P', '{3;2;4;5;6};{9;7;12;15;17}'), ('COVAR', '{3;2;4;5;6};{9;7;12;15;17}'), ('COVARIANCE.S', '{2;4;8};{5;11;12}'),
    ('COVARIANCE.S', '{1};{2}'), ('COVARIANCE.P', '{1};{2}'),
    # Tests and confidence.
    ('T.TEST', '{3;4;5;8;9;1;2;4;5};{6;19;3;2;14;4;5;17;1};2;1'), ('T.TEST', '{3;4;5;8;9;1;2;4;5};{6;19;3;2;14;4;5;17;1};1;2'),
    ('TTEST', '{3;4;5;8;9;1;2;4;5};{6;19;3;2;14;4;5;17;1;3};2;3'), ('T.TEST', '{3;4;5;8;9;1;2;4;5};{6;19;3;2;14;4;5;17;1};2.9;3.5'), ('T.TEST', '{1;2};{1;2;3};2;1'), ('T.TEST', '{1;2};{3;4};3;2'),
    ('CHISQ.TEST', '{58;35|11;25|10;23};{45.35;47.65|17.56;18.44|16.09;16.91}'), ('CHITEST', '{10;20;30};{20;20;20}'),
    ('CHISQ.TEST', '{1};{1}'), ('CHISQ.TEST', '{1;2};{0;2}'),
    ('F.TEST', '{6;7;9;15;21};{20;28;31;38;40}'), ('FTEST', '{1;2;3};{2;3;4}'),
    ('Z.TEST', '{3;6;7;8;6;5;4;2;1;9};4'), ('Z.TEST', '{3;6;7;8;6;5;4;2;1;9};6'), ('ZTEST', '{1;2;3};2'), ('Z.TEST', '{1;2;3};2;0'),
    ('Z.TEST', '{1;2;3};1;0.5'),
    ('CONFIDENCE.NORM', '0.05;2.5;50'), ('CONFIDENCE', '0.05;1;1'), ('CONFIDENCE.T', '0.05;1;50'), ('CONFIDENCE.T', '0.05;1;1'),
    ('CONFIDENCE.T', '0.1;3;5.9'),
    # Discrete distributions.
    ('BINOM.DIST', '6;10;0.5;FALSE'), ('BINOM.DIST', '6;10;0.5;TRUE'), ('BINOM.DIST', '2.7;5;0.5;FALSE'), ('BINOM.DIST', '6;5;0.5;TRUE'),
    ('BINOM.DIST', '0;5;0;FALSE'), ('BINOMDIST', '40;100;0.45;TRUE'), ('BINOM.DIST', '5000;20000;0.25;TRUE'),
    ('BINOM.DIST.RANGE', '60;0.75;48'), ('BINOM.DIST.RANGE', '60;0.75;45;50'), ('BINOM.DIST.RANGE', '10;0.5;3'), ('BINOM.DIST.RANGE', '10;0.5;5;3'),
    ('BINOM.INV', '6;0.5;0.75'), ('BINOM.INV', '10;0.5;0'), ('BINOM.INV', '10;0.5;1'), ('BINOM.INV', '1;0.5;0.9'), ('CRITBINOM', '100;0.3;0.5'),
    ('POISSON.DIST', '2;5;TRUE'), ('POISSON.DIST', '2;5;FALSE'), ('POISSON.DIST', '0;0;TRUE'), ('POISSON.DIST', '2;0;FALSE'),
    ('POISSON.DIST', '-1;2;TRUE'), ('POISSON', '1500;1480;TRUE'), ('POISSON', '20;12.5;FALSE'),
    ('NEGBINOM.DIST', '10;5;0.25;TRUE'), ('NEGBINOM.DIST', '10;5;0.25;FALSE'), ('NEGBINOM.DIST', '0;3;1;FALSE'), ('NEGBINOMDIST', '2;0;0.5'),
    ('NEGBINOMDIST', '3;2;0.4'),
    ('HYPGEOM.DIST', '1;4;8;20;TRUE'), ('HYPGEOM.DIST', '1;4;8;20;FALSE'), ('HYPGEOM.DIST', '5;4;8;20;TRUE'), ('HYPGEOMDIST', '3;10;20;100'),
    ('PROB', '{0;1;2;3};{0.2;0.3;0.1;0.4};2'), ('PROB', '{0;1;2;3};{0.2;0.3;0.1;0.4};1;3'), ('PROB', '{1;2;3};{0.2;0.3;0.5};2'),
    ('PROB', '{1;2;3};{0.2;0.3;0.4};2'), ('PROB', '{1;2;3};{0.2;0;0.8};2'),
    # Least squares.
    ('LINEST', '{1;3;5;7}', (1, 2)), ('LINEST', '{2;4;6};{1;2;3};TRUE;TRUE', (5, 2)),
    ('LINEST', '{1|9|5|7};{0|4|2|3};TRUE;TRUE', (5, 2)),
    ('LINEST', '{3;5;4;9;11;14};{1;2;3;4;5;6};FALSE;TRUE', (5, 2)),
    ('LINEST', '{142000|144000|151000|150000|139000|169000|156000|138000|145000|144000|152000};'
               '{2310;2;2;20|2333;2;2;12|2356;3;1.5;33|2379;3;2;43|2402;2;3;53|2425;4;2;23|2448;2;1.5;99|2471;2;2;34|2494;3;3;23|2517;4;4;55|2540;2;3;22};'
               'TRUE;TRUE', (5, 5)),
    ('LINEST', '{1|2|4};{1|2|3};TRUE;FALSE', (1, 2)), ('LINEST', '{1|2|4};{1;1|2;2|3;3};TRUE;TRUE', (5, 3)),
    ('LOGEST', '{33100|47300|69000|102000|150000|220000};{11|12|13|14|15|16};TRUE;TRUE', (5, 2)),
    ('LOGEST', '{1;2;0}', (1, 2)),
    ('TREND', '{133890|135000|135790|137300|138130|139100|139900|141120|141890|143230|144000|145290};{1|2|3|4|5|6|7|8|9|10|11|12};{13|14|15|16|17}', (5, 1)),
    ('TREND', '{1;2;3};;{4;5}', (1, 2)),
    ('GROWTH', '{33100|47300|69000|102000|150000|220000};{11|12|13|14|15|16};{17|18}', (2, 1)),
    ('GROWTH', '{1;2;4}', (1, 3)),
]

# Spreads of numbers far from zero, where a plain sum of the values or of the
# squared deviations loses digits: each spread statistic of each list. Their
# expected column is the exact result for the doubles the texts give
# (rational arithmetic, EXACT_SPREADS), to within a few units in the last
# place; the note says where Calc's answer is further off.
ILL_CONDITIONED = [
    '1000000004;1000000007;1000000013;1000000016',
    '1000000000000000.125;1000000000000000.25;1000000000000000.375;1000000000000000.625;1000000000000001;'
    '1000000000000001.625',
    '10000000.1;10000000.2;10000000.3;10000000.4;10000000.5;10000000.7',
    '123456788.514;123456789.802;123456788.297;123456789.356;123456788.649;123456789.974;123456789.513;'
    '123456788.079;123456789.237;123456788.912;123456789.661;123456788.386;123456789.048;123456788.725;'
    '123456789.119;123456789.903',
    '0.1;0.1000000000001;0.1000000000002;0.1000000000003;0.1000000000004;0.1000000000005;0.1000000000006',
    '1000000000000.1;1000000000000.3;999999999999.8;1000000000000.05;999999999999.85',
]
SPREADS = ['VAR.P', 'VAR.S', 'STDEV.P', 'STDEV.S', 'VAR', 'VARP', 'STDEV', 'STDEVP', 'VARA', 'VARPA', 'STDEVA',
           'STDEVPA', 'DEVSQ']
EXACT_SPREADS = {(f, '{%s}' % values) for values in ILL_CONDITIONED for f in SPREADS}
STATISTICS += [(f, '{%s}' % values) for values in ILL_CONDITIONED for f in SPREADS]


def exact_spread(name, args):
    """The statistic of the list's doubles worked in rational arithmetic,
    rounded once at the end (a square root taken of the rounded variance)."""
    import math
    from fractions import Fraction
    xs = [Fraction(float(t)) for t in args.strip('{}').split(';')]
    n = len(xs)
    mean = sum(xs) / n
    squares = sum((x - mean) ** 2 for x in xs)
    if name == 'DEVSQ':
        return float(squares)
    population = name in ('VAR.P', 'VARP', 'VARPA', 'STDEV.P', 'STDEVP', 'STDEVPA')
    variance = squares / (n if population else n - 1)
    return math.sqrt(variance) if name.startswith('STDEV') else float(variance)

FINANCIAL = [
    # Time value of money.
    ('PMT', '0.08/12;10;10000'), ('PMT', '0.08/12;10;10000;0;1'), ('PMT', '0.06/12;18*12;0;50000'), ('PMT', '0;10;1000;100'),
    ('PMT', '0.05;0;1000'), ('PMT', '0.05;10;1000;;5'), ('PMT', '-0.5;10;1000'),
    ('IPMT', '0.1/12;1;3*12;8000'), ('IPMT', '0.1;3;3;8000'), ('IPMT', '0.1;1;3;8000;0;1'), ('IPMT', '0.1;2;3;8000;0;1'),
    ('IPMT', '0;2;3;8000'), ('IPMT', '0.1;0;3;8000'), ('IPMT', '0.1;4;3;8000'), ('IPMT', '0.1;2.5;3;8000;100'),
    ('PPMT', '0.1/12;1;2*12;2000'), ('PPMT', '0.08;10;10;200000'), ('PPMT', '0.08;3;10;200000;5000;1'),
    ('PV', '0.08/12;12*20;500'), ('PV', '0;10;100;50'), ('PV', '0.05;10;100;1000;1'), ('PV', '0.05;-3;100'),
    ('FV', '0.06/12;10;-200;-500;1'), ('FV', '0.12/12;12;-1000'), ('FV', '0;12;-1000;-5'), ('FV', '0.11/12;35;-2000;;1'),
    ('NPER', '0.12/12;-100;-1000;10000;1'), ('NPER', '0.01;-100;-1000;10000'), ('NPER', '0;-100;1000'), ('NPER', '0;0;1000'),
    ('NPER', '-1;-100;1000'), ('NPER', '0.01;100;1000'), ('NPER', '0.05;-100;1000;0;3'),
    ('RATE', '4*12;-200;8000'), ('RATE', '10;-100;800;0;1'), ('RATE', '0;-100;800'), ('RATE', '10;100;800'),
    ('RATE', '360;-1000;150000;0;0;0.01'), ('RATE', '5;0;-100;200'),
    # A guess given as text is read as a number or fails the call.
    ('RATE', '10;-100;800;0;0;"0.2"'), ('RATE', '10;-100;800;0;0;"abc"'), ('RATE', '10;-100;800;0;0;""'),
    ('RATE', '10;-100;800;0;0;"1e999"'), ('RATE', '10;-100;800;0;0;"inf"'),
    ('CUMIPMT', '0.09/12;30*12;125000;13;24;0'), ('CUMIPMT', '0.09/12;30*12;125000;1;1;0'), ('CUMIPMT', '0.09/12;30*12;125000;1;1;1'),
    ('CUMIPMT', '0.1;10;1000;2.9;3.9;0'), ('CUMIPMT', '0.1;10;1000;1;2;2'), ('CUMIPMT', '0.1;10;1000;0;2;0'),
    ('CUMIPMT', '0.1;10;1000;1;11;0'), ('CUMIPMT', '0;10;1000;1;2;0'),
    ('CUMPRINC', '0.09/12;30*12;125000;13;24;0'), ('CUMPRINC', '0.09/12;30*12;125000;1;1;0'), ('CUMPRINC', '0.05;8;5000;2;5;1'),
    # Rate conversions, price notation.
    ('EFFECT', '0.0525;4'), ('EFFECT', '0.1;0.5'), ('EFFECT', '0.1;12.9'), ('EFFECT', '0;4'),
    ('NOMINAL', '0.053543;4'), ('NOMINAL', '0.1;1'), ('NOMINAL', '-0.1;4'),
    ('PDURATION', '0.025;2000;2200'), ('PDURATION', '0;2000;2200'), ('RRI', '96;10000;11000'), ('RRI', '2;-100;50'), ('RRI', '0;1;2'),
    ('ISPMT', '0.1/12;1;3*12;8000000'), ('ISPMT', '0.1;1;0;100'),
    ('FVSCHEDULE', '1;{0.09;0.11;0.1}'), ('FVSCHEDULE', '100;{0.1;"x"}'), ('FVSCHEDULE', '100;0.5'),
    ('DOLLARDE', '1.02;16'), ('DOLLARDE', '1.1;32'), ('DOLLARDE', '1.5;0'), ('DOLLARDE', '1.5;-1'), ('DOLLARDE', '-1.1;8'),
    ('DOLLARDE', '1.125;1'), ('DOLLARDE', '2.5;100'), ('DOLLARFR', '1.125;16'), ('DOLLARFR', '1.125;32'), ('DOLLARFR', '-1.5;8'),
    # Cash flows.
    ('NPV', '0.1;-10000;3000;4200;6800'), ('NPV', '0.1;100'), ('NPV', '-1;5'), ('NPV', '0.1;"abc"'), ('NPV', '0.08;{8000;9200;10000;12000;14500}'),
    ('XNPV', '0.09;{-10000;2750;4250;3250;2750};{39448;39508;39751;39859;39904}'), ('XNPV', '0.09;{-100;50};{39448}'),
    ('XNPV', '-1;{-100;50};{39448;39500}'), ('XNPV', '0.1;{-100;50};{39448;39000}'), ('XNPV', '0.1;{-100;50};{39448.7;39813.2}'),
    ('IRR', '{-70000;12000;15000;18000;21000;26000}'), ('IRR', '{-70000;12000;15000;18000;21000}'), ('IRR', '{-70000;12000;15000};-0.1'),
    ('IRR', '{-100;110}'), ('IRR', '{100;110}'), ('IRR', '{-1000;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;100;1000}'),
    ('XIRR', '{-10000;2750;4250;3250;2750};{39448;39508;39751;39859;39904};0.1'), ('XIRR', '{-10000;2750;4250;3250;2750};{39448;39508;39751;39859;39904}'),
    ('XIRR', '{-100;50;60};{39448;39500}'), ('XIRR', '{100;50};{39448;39500}'),
    ('IRR', '{-100;110};"0.3"'), ('IRR', '{-100;110};"x"'), ('IRR', '{-100;110};"1e999"'),
    ('XIRR', '{-100;110};{39448;39813};"0.3"'), ('XIRR', '{-100;110};{39448;39813};"x"'),
    ('MIRR', '{-120000;39000;30000;21000;37000;46000};0.1;0.12'), ('MIRR', '{-120000;39000;30000;21000};0.1;0.12'), ('MIRR', '{5};0.1;0.1'),
    ('MIRR', '{5;6};0.1;0.1'), ('MIRR', '{-5;-6};0.1;0.1'),
    # Depreciation.
    ('SLN', '30000;7500;10'), ('SLN', '30000;7500;0'),
    ('SYD', '30000;7500;10;1'), ('SYD', '30000;7500;10;10'), ('SYD', '30000;7500;10;11'), ('SYD', '30000;7500;10;2.5'),
    ('DB', '1000000;100000;6;1;7'), ('DB', '1000000;100000;6;2;7'), ('DB', '1000000;100000;6;7;7'), ('DB', '1000000;100000;6;7'),
    ('DB', '1000;100;5;6;12'), ('DB', '1000;100;5;6;7'), ('DB', '10000;1000;5;1'), ('DB', '0;100;5;2'), ('DB', '1000;100;5.5;6;12'),
    ('DDB', '2400;300;10*365;1'), ('DDB', '2400;300;10*12;1;2'), ('DDB', '2400;300;10;1;2'), ('DDB', '2400;300;10;2;1.5'), ('DDB', '2400;300;10;10'),
    ('DDB', '2400;300;10;1.5'), ('DDB', '2400;300;2;1;3'), ('DDB', '2400;300;2;2;3'), ('DDB', '2400;300;10;11'),
    ('VDB', '2400;300;10*365;0;1'), ('VDB', '2400;300;10*12;0;1'), ('VDB', '2400;300;10;0;1'), ('VDB', '2400;300;10*12;6;18'),
    ('VDB', '2400;300;10*12;6;18;1.5'), ('VDB', '2400;300;10;0;0.875;1.5'), ('VDB', '2400;300;10;2;2'), ('VDB', '2400;300;10;0;2.5'),
    ('VDB', '2400;300;10;3;10;2;TRUE'), ('VDB', '2400;300;10;3;10;2;FALSE'), ('VDB', '2400;300;10;0;11'), ('VDB', '10000;1000;5;0;5;2'),
    # Coupons, accrued interest and French depreciation (dates as serials of the 1900 system).
    ('COUPDAYBS', '39107;39767;2;1'),
    ('COUPDAYBS', '39107;40862;4;0'),
    ('COUPDAYBS', '40269;40694;2;3'),
    ('COUPDAYS', '39107;39767;2;1'),
    ('COUPDAYS', '39107;40862;4;0'),
    ('COUPDAYS', '40269;40694;2;3'),
    ('COUPDAYSNC', '39107;39767;2;1'),
    ('COUPDAYSNC', '39107;40862;4;0'),
    ('COUPDAYSNC', '40269;40694;2;3'),
    ('COUPNCD', '39107;39767;2;1'),
    ('COUPNCD', '39107;40862;4;0'),
    ('COUPNCD', '40269;40694;2;3'),
    ('COUPPCD', '39107;39767;2;1'),
    ('COUPPCD', '39107;40862;4;0'),
    ('COUPPCD', '40269;40694;2;3'),
    ('COUPNUM', '39107;39767;2;1'),
    ('COUPNUM', '39107;40862;4;0'),
    ('COUPNUM', '40269;40694;2;3'),
    ('COUPPCD', '40517;40694;2'),
    ('COUPNCD', '40517;40694;2'),
    ('COUPNCD', '40517;40693;2'),
    ('COUPNCD', '40242;45351;2'),
    ('COUPDAYBS', '40512;40694;2;0'),
    ('COUPNUM', '40693;40694;2'),
    ('COUPDAYS', '40548;40694;2;1'),
    ('COUPDAYS', '40913;41060;4;3'),
    ('COUPDAYSNC', '39107;39767;2;4'),
    ('COUPDAYBS', '39141;39538;4;0'),
    ('COUPDAYBS', '39113;39506;4;4'),
    ('COUPNUM', '39107;39767;3'),
    ('COUPNUM', '39107;39767;2;5'),
    ('COUPNUM', '-1;39767;2'),
    ('COUPNUM', '39767;39107;2'),
    ('COUPDAYBS', '39141;39903;2;0'),
    ('COUPDAYSNC', '39141;39903;2;0'),
    ('ACCRINT', '39508;39691;39569;0.1;1000;2;0'),
    ('ACCRINT', '39508;39691;39569;0.1;1000;2;0;FALSE'),
    ('ACCRINT', '38777;38960;39569;0.1;1000;2;0'),
    ('ACCRINT', '38777;38960;39569;0.1;1000;2;0;FALSE'),
    ('ACCRINT', '38777;38960;39569;0.1;1000;4;1'),
    ('ACCRINT', '38777;38960;39569;0.08;;2;3'),
    ('ACCRINT', '39569;39691;39508;0.1;1000;2'),
    ('ACCRINT', '38791;38990;39436;0.05;500;1;2'),
    ('ACCRINTM', '39539;39614;0.1;1000;3'),
    ('ACCRINTM', '39539;39614;0.1'),
    ('ACCRINTM', '39539;39614;0.1;0'),
    ('ACCRINTM', '44986;45352;0.1;1000;1'),
    ('ACCRINTM', '44927;45658;0.1;1000;1'),
    ('ACCRINTM', '39141;39172;0.1;1000;0'),
    ('ACCRINTM', '39113;39141;0.1;1000;4'),
    ('ACCRINTM', '43968;44258;0.07;1000;1'),
    ('AMORLINC', '2400;39679;39813;300;1;0.15;1'),
    ('AMORLINC', '2400;39679;39813;300;0;0.15;1'),
    ('AMORLINC', '2400;39679;39813;300;7;0.15;1'),
    ('AMORLINC', '2400;39832;39813;300;1;0.15;1'),
    ('AMORLINC', '2400;39813;39813;300;0;0.15'),
    ('AMORDEGRC', '2400;39679;39813;300;1;0.15;1'),
    ('AMORDEGRC', '2400;39679;39813;300;0;0.15;1'),
    ('AMORDEGRC', '2400;39679;39813;300;3;0.2;1'),
    ('AMORDEGRC', '2400;39679;39813;300;2;0.25;0'),
    ('AMORDEGRC', '2400;39679;39813;300;4;0.4;0'),
    ('AMORDEGRC', '2400;39679;39813;300;6;0.15;1'),
    # Securities and the euro conversion.
    ('DISC', '39107;39248;97.975;100;0'),
    ('DISC', '39107;39248;97.975;100;1'),
    ('DISC', '39107;39248;97.975;100;2'),
    ('DISC', '39107;39248;97.975;100;3'),
    ('DISC', '39107;39248;97.975;100;4'),
    ('PRICEDISC', '39107;39248;0.0525;100;0'),
    ('PRICEDISC', '39107;39248;0.0525;100;1'),
    ('PRICEDISC', '39107;39248;0.0525;100;2'),
    ('PRICEDISC', '39107;39248;0.0525;100;3'),
    ('PRICEDISC', '39107;39248;0.0525;100;4'),
    ('YIELDDISC', '39107;39248;99.795;100;0'),
    ('YIELDDISC', '39107;39248;99.795;100;1'),
    ('YIELDDISC', '39107;39248;99.795;100;2'),
    ('YIELDDISC', '39107;39248;99.795;100;3'),
    ('YIELDDISC', '39107;39248;99.795;100;4'),
    ('INTRATE', '39107;39248;1000000;1014420;0'),
    ('INTRATE', '39107;39248;1000000;1014420;1'),
    ('INTRATE', '39107;39248;1000000;1014420;2'),
    ('INTRATE', '39107;39248;1000000;1014420;3'),
    ('INTRATE', '39107;39248;1000000;1014420;4'),
    ('RECEIVED', '39107;39248;1000000;0.0575;0'),
    ('RECEIVED', '39107;39248;1000000;0.0575;1'),
    ('RECEIVED', '39107;39248;1000000;0.0575;2'),
    ('RECEIVED', '39107;39248;1000000;0.0575;3'),
    ('RECEIVED', '39107;39248;1000000;0.0575;4'),
    ('DISC', '39479;39828;97;100;1'),
    ('DISC', '39248;39107;97;100'),
    ('RECEIVED', '39107;46553;1000;0.1'),
    ('TBILLPRICE', '39538;39600;0.09'),
    ('TBILLPRICE', '39538;39904;0.09'),
    ('TBILLPRICE', '39538;39903;0.09'),
    ('TBILLYIELD', '39538;39600;98.45'),
    ('TBILLEQ', '39538;39600;0.0914'),
    ('TBILLEQ', '39538;39720;0.0914'),
    ('TBILLEQ', '39538;39721;0.0914'),
    ('TBILLEQ', '39538;39873;0.05'),
    ('TBILLPRICE', '39507;39872;0.05'),
    ('TBILLPRICE', '39507;39873;0.05'),
    ('PRICEMAT', '39493;39551;39397;0.061;0.061;0'),
    ('YIELDMAT', '39522;39755;39394;0.0625;100.0123;0'),
    ('PRICEMAT', '39493;39551;39397;0.061;0.061;1'),
    ('YIELDMAT', '39522;39755;39394;0.0625;100.0123;1'),
    ('PRICEMAT', '39493;39551;39397;0.061;0.061;2'),
    ('YIELDMAT', '39522;39755;39394;0.0625;100.0123;2'),
    ('PRICEMAT', '39493;39551;39397;0.061;0.061;3'),
    ('YIELDMAT', '39522;39755;39394;0.0625;100.0123;3'),
    ('PRICEMAT', '39493;39551;39397;0.061;0.061;4'),
    ('YIELDMAT', '39522;39755;39394;0.0625;100.0123;4'),
    ('PRICE', '39493;43054;0.0575;0.065;100;2;0'),
    ('YIELD', '39493;42689;0.0575;95.04287;100;2;0'),
    ('PRICE', '39493;43054;0.0575;0.065;100;2;1'),
    ('YIELD', '39493;42689;0.0575;95.04287;100;2;1'),
    ('PRICE', '39493;43054;0.0575;0.065;100;2;2'),
    ('YIELD', '39493;42689;0.0575;95.04287;100;2;2'),
    ('PRICE', '39493;43054;0.0575;0.065;100;2;3'),
    ('YIELD', '39493;42689;0.0575;95.04287;100;2;3'),
    ('PRICE', '39493;43054;0.0575;0.065;100;2;4'),
    ('YIELD', '39493;42689;0.0575;95.04287;100;2;4'),
    ('PRICE', '39493;39583;0.0575;0.065;100;2;0'),
    ('YIELD', '39493;39583;0.0575;99.5;100;2;0'),
    ('PRICE', '39493;43054;0.0575;0.065;100;4;1'),
    ('YIELD', '39493;43054;0.0575;1E-30;100;2;0'),
    ('PRICE', '39493;43054;-0.01;0.065;100;2;0'),
    ('DURATION', '39448;42370;0.08;0.09;2;1'),
    ('MDURATION', '39448;42370;0.08;0.09;2;1'),
    ('DURATION', '39448;42370;0.08;0.09;4;0'),
    ('MDURATION', '39448;39600;0.08;0.09;1;3'),
    ('ODDFPRICE', '39763;44256;39736;39873;0.0785;0.0625;100;2;0'),
    ('ODDFYIELD', '39763;44256;39736;39873;0.0575;84.5;100;2;0'),
    ('ODDLPRICE', '39485;39614;39370;0.0375;0.0405;100;2;0'),
    ('ODDLYIELD', '39558;39614;39440;0.0375;99.875;100;2;0'),
    ('ODDFPRICE', '39763;44256;39736;39873;0.0785;0.0625;100;2;1'),
    ('ODDFYIELD', '39763;44256;39736;39873;0.0575;84.5;100;2;1'),
    ('ODDLPRICE', '39485;39614;39370;0.0375;0.0405;100;2;1'),
    ('ODDLYIELD', '39558;39614;39440;0.0375;99.875;100;2;1'),
    ('ODDLPRICE', '39485;39614;39370;0.0375;0.0405;100;2;2'),
    ('ODDLYIELD', '39558;39614;39440;0.0375;99.875;100;2;2'),
    ('ODDLPRICE', '39485;39614;39370;0.0375;0.0405;100;2;3'),
    ('ODDLYIELD', '39558;39614;39440;0.0375;99.875;100;2;3'),
    ('ODDLPRICE', '39485;39614;39370;0.0375;0.0405;100;2;4'),
    ('ODDLYIELD', '39558;39614;39440;0.0375;99.875;100;2;4'),
    ('ODDFPRICE', '39736;44256;39736;39873;0.0785;0.0625;100;2;0'),
    ('ODDFPRICE', '39873;44256;39736;39873;0.0785;0.0625;100;2;0'),
    ('ODDLPRICE', '39370;39614;39370;0.0375;0.0405;100;2;0'),
    ('ODDLPRICE', '39485;39979;39370;0.0375;0.0405;100;1;0'),
    ('EUROCONVERT', '1;"dem ";"eur"'),
    ('EUROCONVERT', '1;"DEM";"DEM"'),
    ('EUROCONVERT', '100;"FRF";"DEM";FALSE;3'),
    ('EUROCONVERT', '100;"FRF";"DEM";FALSE;2'),
    ('EUROCONVERT', '1;"USD";"EUR"'),
    ('EUROCONVERT', '100;"FRF";"DEM";TRUE'),
    ('EUROCONVERT', '1000;"ITL";"ESP"'),
    ('EUROCONVERT', '1;"EUR";"BEF"'),
    ('EUROCONVERT', '100;"FRF";"DEM";TRUE;20'),
]

ENGINEERING = [
    # Radix conversions.
    ('BIN2DEC', '"1111111111"'), ('BIN2DEC', '"111111111"'), ('BIN2DEC', '""'), ('BIN2DEC', '1010'), ('BIN2DEC', '-1'),
    ('BIN2DEC', '10.5'), ('BIN2DEC', 'TRUE'), ('BIN2DEC', '"+101"'), ('BIN2DEC', '"-101"'), ('BIN2DEC', '" 101"'),
    ('BIN2DEC', '"10102"'), ('BIN2DEC', '"11111111111"'), ('BIN2DEC', '"1000000000"'),
    ('BIN2HEX', '"11111011";4'), ('BIN2HEX', '"1110"'), ('BIN2HEX', '"1111111111"'), ('BIN2HEX', '"1110";0'),
    ('BIN2OCT', '"1111111111"'), ('BIN2OCT', '"1001";3'), ('BIN2OCT', '"1001";1'),
    ('DEC2BIN', '-1'), ('DEC2BIN', '-1;20'), ('DEC2BIN', '512'), ('DEC2BIN', '-512'), ('DEC2BIN', '5;3'), ('DEC2BIN', '5;2'),
    ('DEC2BIN', '5;0'), ('DEC2BIN', '5;10.9'), ('DEC2BIN', '2.9'), ('DEC2BIN', '-2.9'), ('DEC2BIN', '"9"'), ('DEC2BIN', 'TRUE'),
    ('DEC2HEX', '1E+15'), ('DEC2HEX', '255'), ('DEC2HEX', '-54'), ('DEC2HEX', '100;4'), ('DEC2HEX', '549755813887'),
    ('DEC2HEX', '-549755813888'), ('DEC2OCT', '58;3'), ('DEC2OCT', '-100'), ('DEC2OCT', '536870912'),
    ('HEX2DEC', '"ff"'), ('HEX2DEC', '"FFFFFFFFFF"'), ('HEX2DEC', '"A5"'), ('HEX2DEC', '"8000000000"'), ('HEX2DEC', '"G"'),
    ('HEX2BIN', '"FFFFFFFE00"'), ('HEX2BIN', '"FFFFFFFDFF"'), ('HEX2BIN', '"F";8'), ('HEX2BIN', '"1FF"'), ('HEX2BIN', '"200"'),
    ('HEX2OCT', '"F";3'), ('HEX2OCT', '"FFFFFFFF00"'), ('HEX2OCT', '"3DA408B9"'),
    ('OCT2BIN', '"3";3'), ('OCT2BIN', '"7777777000"'), ('OCT2DEC', '"54"'), ('OCT2DEC', '"7777777533"'), ('OCT2DEC', '"8"'),
    ('OCT2HEX', '"7777777777"'), ('OCT2HEX', '"100";4'),
    # Bits.
    ('BITAND', '281474976710656;1'), ('BITAND', '281474976710655;1'), ('BITAND', '13;25'), ('BITAND', '-1;1'),
    ('BITAND', '1.5;1'), ('BITOR', '23;10'), ('BITXOR', '5;3'),
    ('BITLSHIFT', '1;47'), ('BITLSHIFT', '1;48'), ('BITLSHIFT', '0;53'), ('BITLSHIFT', '5;54'), ('BITRSHIFT', '8;-1'),
    ('BITRSHIFT', '1;53'), ('BITLSHIFT', '3;1.9'), ('BITRSHIFT', '13;2'), ('BITLSHIFT', '4;-2'),
    # Step and error functions.
    ('DELTA', '5'), ('DELTA', '0'), ('DELTA', '5;5'), ('DELTA', '5;4'), ('GESTEP', '-1'), ('GESTEP', '0'), ('GESTEP', '5;6'),
    ('GESTEP', '5;4'),
    ('ERF', '1'), ('ERF', '0;1'), ('ERF', '1;0'), ('ERF', '0.745'), ('ERF', '0.3'), ('ERF', '-2'), ('ERF', '1.5;4'),
    ('ERF.PRECISE', '1'), ('ERF.PRECISE', '0.49'), ('ERFC', '1'), ('ERFC', '-1'), ('ERFC', '0.2'), ('ERFC', '5'),
    ('ERFC.PRECISE', '1'), ('ERFC', '27'),
    # Bessel functions.
    ('BESSELJ', '1.9;2'), ('BESSELJ', '0;0'), ('BESSELJ', '2.5;1.9'), ('BESSELJ', '-2.5;1'), ('BESSELJ', '-2.5;2'),
    ('BESSELJ', '30;5'), ('BESSELJ', '100;0'), ('BESSELJ', '1;-1'), ('BESSELJ', '1;100001'), ('BESSELJ', '0.5;10'),
    ('BESSELY', '2.5;1'), ('BESSELY', '0;0'), ('BESSELY', '-1;1'), ('BESSELY', '25;0'), ('BESSELY', '25.0001;0'),
    ('BESSELY', '0.1;3'), ('BESSELY', '10;4'), ('BESSELY', '50;2'),
    ('BESSELI', '1.5;1'), ('BESSELI', '0;0'), ('BESSELI', '0;3'), ('BESSELI', '-1;1'), ('BESSELI', '10;3'), ('BESSELI', '0.2;5'),
    ('BESSELK', '1.5;1'), ('BESSELK', '0;0'), ('BESSELK', '-1;0'), ('BESSELK', '0.1;0'), ('BESSELK', '5;2'), ('BESSELK', '20;3'),
    ('BESSELK', '0.1;1000'),
    # Complex numbers.
    ('IMREAL', '"i"'), ('IMAGINARY', '"-i"'), ('IMAGINARY', '"+3i"'), ('IMREAL', '"3+i"'), ('IMAGINARY', '"3+i"'), ('IMREAL', '""'),
    ('IMAGINARY', '"1e-5i"'), ('IMREAL', '"2e-5-3i"'), ('IMAGINARY', '"2e-5-3i"'), ('IMREAL', '"1e5+2i"'),
    ('IMREAL', '"3+4"'), ('IMREAL', '"3 + 4i"'), ('IMREAL', '"3+4I"'), ('IMREAL', '7'), ('IMREAL', 'TRUE'), ('IMREAL', '"1.5e3"'),
    ('IMCONJUGATE', '"3+4j"'), ('IMSUB', '"3+4i";"1+j"'), ('IMSUB', '"13+4j";"5+3j"'), ('IMSUM', '"3+4i";5'),
    ('IMSUM', '"3+4i";"5-3i";{"1";"2i"}'), ('IMPRODUCT', '"3+4i";"5-3i"'), ('IMPRODUCT', '"1+2i";30'),
    ('COMPLEX', '3;4'), ('COMPLEX', '3;4;"j"'), ('COMPLEX', '3;-1'), ('COMPLEX', '0;1'), ('COMPLEX', '0;0'), ('COMPLEX', '3;4;"I"'),
    ('COMPLEX', '1.5;-2.25'), ('COMPLEX', '0;-1;"j"'),
    ('IMARGUMENT', '0'), ('IMARGUMENT', '"3+4i"'), ('IMABS', '"5+12i"'), ('IMLN', '0'), ('IMLN', '"3+4i"'), ('IMLOG10', '"3+4i"'),
    ('IMLOG2', '"3+4i"'), ('IMSQRT', '0'), ('IMSQRT', '"1+i"'), ('IMSQRT', '-4'),
    ('IMPOWER', '0;2'), ('IMPOWER', '0;0'), ('IMPOWER', '0;-1'), ('IMPOWER', '"2i";2'), ('IMPOWER', '"2+3i";3'), ('IMPOWER', '"2+3i";-2'),
    ('IMPOWER', '"2+3i";0.5'), ('IMPOWER', '"i";65'),
    ('IMDIV', '1;0'), ('IMDIV', '"-238+240i";"10+24i"'), ('IMDIV', '"1+2j";"3-4j"'),
    ('IMSIN', '"4+3i"'), ('IMCOS', '"1+i"'), ('IMTAN', '"4+3i"'), ('IMCOT', '"4+3i"'), ('IMSEC', '"4+3i"'), ('IMCSC', '"4+3i"'),
    ('IMSINH', '"4+3i"'), ('IMCOSH', '"4+3i"'), ('IMSECH', '"4+3i"'), ('IMCSCH', '"4+3i"'), ('IMEXP', '"1+i"'), ('IMCOT', '0'),
    # Unit conversion.
    ('CONVERT', '1;"lbm";"kg"'), ('CONVERT', '1;"day";"hr"'), ('CONVERT', '100;"C";"F"'), ('CONVERT', '0;"C";"K"'),
    ('CONVERT', '10;"C";"cel"'), ('CONVERT', '1;"K";"mK"'), ('CONVERT', '1;"km^2";"m2"'), ('CONVERT', '1;"dm3";"l"'),
    ('CONVERT', '1;"ha";"m2"'), ('CONVERT', '1;"kibyte";"bit"'), ('CONVERT', '1;"kbit";"bit"'), ('CONVERT', '1;"kim";"m"'),
    ('CONVERT', '1;"m";"sec"'), ('CONVERT', '1;"Km";"m"'), ('CONVERT', '1;"kmph";"mph"'), ('CONVERT', '1;"dam";"m"'),
    ('CONVERT', '1;"pc";"ly"'), ('CONVERT', '1;"ms";"sec"'), ('CONVERT', '1;"at";"Pa"'), ('CONVERT', 'TRUE;"m";"ft"'),
    ('CONVERT', '1;1;"m"'), ('CONVERT', '68;"F";"C"'), ('CONVERT', '300;"K";"Rank"'), ('CONVERT', '20;"Reau";"F"'),
    ('CONVERT', '2.5;"ft";"m"'), ('CONVERT', '6;"tsp";"tbs"'), ('CONVERT', '1;"gal";"l"'), ('CONVERT', '1;"mi";"km"'),
    ('CONVERT', '1;"HP";"W"'), ('CONVERT', '1;"BTU";"J"'), ('CONVERT', '1;"atm";"mmHg"'), ('CONVERT', '1;"T";"ga"'),
    ('CONVERT', '1;"m/s";"kn"'), ('CONVERT', '1;"Gibyte";"Mbyte"'), ('CONVERT', '1;"ft^3";"in3"'), ('CONVERT', '1;"uk_acre";"us_acre"'),
    ('CONVERT', '1;"kcal";"J"'), ('CONVERT', '5;"nm";"ang"'), ('CONVERT', '1;"Nmi";"m"'), ('CONVERT', '1;"lbf";"N"'),
]

CASES = {'statistics': STATISTICS, 'financial': FINANCIAL, 'engineering': ENGINEERING}

# Cases where this system's result deliberately differs from Calc's:
# (function, arguments) -> (expected, why).
DIFFERENCES = {
    ('AVERAGE', '1;"2"'): ('1.5', 'typed text that reads as a number counts'),
    ('MEDIAN', '1E+308;1.5E+308'): ('1.25E+308', 'two middle values near the largest double are halved first'),
    ('GEOMEAN', '4;0'): ('#NUM!', 'values must be positive'),
    ('STANDARDIZE', '42;40;0'): ('#NUM!', 'standard_dev <= 0 is outside the domain'),
    ('MODE', '{1;2;3}'): ('#N/A', 'no value repeats: no mode'),
    ('LARGE', '{3;1;2};1.2'): ('2', 'k is rounded up, not truncated'),
    ('SMALL', '{3;1;2};0'): ('#NUM!', 'k out of range'),
    ('PERCENTILE.EXC', '{1;2;3;4};0.1'): ('#NUM!', 'position 0.5 is below 1'),
    ('RANK.EQ', '5;{1;2;2;3}'): ('#N/A', 'a number not in the list'),
    ('PERCENTRANK.INC', '{1;2;3};3.5'): ('#N/A', 'x above the largest element'),
    ('COUNT', '{1;"2";TRUE}'): ('1', 'an array counts only its Number elements'),
    ('NORM.INV', '0;0;1'): ('#NUM!', 'probability outside (0, 1)'),
    ('NORM.S.INV', '1'): ('#NUM!', 'probability outside (0, 1)'),
    ('LOGNORM.DIST', '0;3.5;1.2;TRUE'): ('#NUM!', 'x must be positive'),
    ('T.DIST', '1;0.5;"x"'): ('#NUM!', 'degrees of freedom are checked before cumulative is read'),
    ('CHISQ.DIST', '0;2;FALSE'): ('0.5', 'the density at 0 with 2 degrees of freedom is 1/2'),
    ('CHISQ.DIST', '0;1;FALSE'): ('#NUM!', 'the density at 0 is unbounded below 2 degrees of freedom'),
    ('F.INV', '0;2;5'): ('0', 'probability 0 gives 0'),
    ('EXPONDIST', '1E-20;1;TRUE'): ('1E-20', '1 - exp(-x) is computed as -expm1(-x), exact for tiny x'),
    ('EXPON.DIST', '-1;1;TRUE'): ('#NUM!', 'x must not be negative'),
    ('CORREL', '{1;2};{1;2;3}'): ('#N/A', 'different cell counts'),
    ('CORREL', '{1;2;3|4;5;7};{1;2|3;4|5;6}'): ('0.989743318610787',
                                               'only the cell counts must agree; the value of the same cells as columns'),
    ('STEYX', '{1;2};{3;4}'): ('#DIV/0!', 'fewer than three pairs'),
    ('COVARIANCE.S', '{1};{2}'): ('#DIV/0!', 'fewer than two pairs'),
    ('T.TEST', '{1;2};{1;2;3};2;1'): ('#N/A', 'paired data of different cell counts'),
    ('CHISQ.TEST', '{1};{1}'): ('#N/A', 'zero degrees of freedom'),
    ('POISSON.DIST', '0;0;TRUE'): ('1', 'mean 0 is allowed: all mass at 0'),
    ('POISSON.DIST', '2;0;FALSE'): ('0', 'mean 0 is allowed: all mass at 0'),
    ('NEGBINOMDIST', '2;0;0.5'): ('#NUM!', 'number_s must be at least 1'),
    ('PROB', '{1;2;3};{0.2;0.3;0.4};2'): ('#NUM!', 'probabilities must sum to 1'),
    ('PROB', '{1;2;3};{0.2;0;0.8};2'): ('#NUM!', 'every probability must be above 0'),
    ('LINEST', '{2;4;6};{1;2;3};TRUE;TRUE'): ('{2;0|0;0|1;0|#NUM!;1|8;0}', 'F is not valid when mse is 0: #NUM!'),
    ('LINEST', '{1|9|5|7};{0|4|2|3};TRUE;TRUE'): ('{2;1|0;0|1;0|#NUM!;2|35;0}', 'F is not valid when mse is 0: #NUM!'),
    ('LOGEST', '{1;2;0}'): ('#NUM!', 'a y <= 0 makes the whole result #NUM!'),
    ('LINEST', '{1|2|4};{1;1|2;2|3;3};TRUE;TRUE'): (
        '{0;1.5;-0.6666666666666666|0;0.2886751345948129;0.6236095644623235|0.9642857142857143;0.408248290463863;#N/A'
        '|27;1;#N/A|4.5;0.1666666666666667;#N/A}',
        'a predictor collinear with an earlier one is dropped (coefficient and error 0); values worked by hand'),
    ('NPER', '-1;-100;1000'): ('#NUM!', 'a rate of -1 or below'),
    ('ISPMT', '0.1;1;0;100'): ('#DIV/0!', 'nper 0 divides by zero'),
    ('FVSCHEDULE', '100;{0.1;"x"}'): ('#VALUE!', 'a text rate in the schedule'),
    ('DOLLARDE', '1.5;0'): ('#DIV/0!', 'a fraction of 0 divides by zero'),
    ('NPV', '-1;5'): ('#DIV/0!', 'a rate of -1 divides by zero'),
    ('XNPV', '0.1;{-100;50};{39448;39000}'): ('#NUM!', 'a date before the first date'),
    ('RATE', '10;-100;800;0;0;"1e999"'): ('#VALUE!', 'a number text past the largest double is no number'),
    ('IRR', '{-100;110};"1e999"'): ('#VALUE!', 'a number text past the largest double is no number'),
    ('XIRR', '{-100;110};{39448;39813};"x"'): ('#VALUE!', 'a guess text that is no number'),
    ('MIRR', '{5};0.1;0.1'): ('#DIV/0!', 'fewer than two flows'),
    ('MIRR', '{5;6};0.1;0.1'): ('#DIV/0!', 'no negative flow'),
    ('MIRR', '{-5;-6};0.1;0.1'): ('-1', 'no positive flow: P = 0'),
    ('SYD', '30000;7500;10;11'): ('#NUM!', 'per beyond life'),
    ('DB', '1000000;100000;6;7'): ('#NUM!', 'period beyond the life with a full first year'),
    ('DB', '1000;100;5;6;12'): ('#NUM!', 'period beyond the life with a full first year'),
    ('DB', '0;100;5;2'): ('0', 'cost 0 depreciates nothing'),
    ('DB', '1000;100;5.5;6;12'): ('#NUM!', 'the last period is the truncated life with a full first year'),
    ('BIN2DEC', 'TRUE'): ('#VALUE!', 'a truth value is no digit text'),
    ('DEC2BIN', 'TRUE'): ('#VALUE!', 'a truth value is no number here'),
    ('DEC2BIN', '-1;20'): ('"1111111111"', 'places are ignored for negative values'),
    ('BITAND', '1.5;1'): ('#NUM!', 'bit operands must be whole numbers'),
    ('BITLSHIFT', '1;48'): ('#NUM!', 'a result of 2^48 or more'),
    ('BITLSHIFT', '5;54'): ('#NUM!', 'a shift of more than 53 bits'),
    ('BESSELJ', '1;100001'): ('#NUM!', 'orders above 100,000'),
    ('IMREAL', '""'): ('0', 'the empty text is 0'),
    ('IMREAL', 'TRUE'): ('#VALUE!', 'a truth value is no complex number'),
    ('IMSUB', '"3+4i";"1+j"'): ('#VALUE!', 'units i and j mixed'),
    ('COMPLEX', '3;4;"I"'): ('#VALUE!', 'a suffix other than i or j'),
    ('IMARGUMENT', '0'): ('#DIV/0!', 'the angle of 0'),
    ('IMSQRT', '-4'): ('"1.22464679914735E-16+2i"', 'the polar route leaves 2 cos(pi/2) as the real part; tiny parts'
                                                   ' are not snapped to 0'),
    ('IMPOWER', '"2i";2'): ('"-4"', 'whole powers up to 64 by repeated multiplication, exactly'),
    # CONVERT: the unit table's factors are today's exact definitions; Calc keeps older values for some units.
    ('CONVERT', '1;"lbm";"kg"'): ('0.45359237', 'the pound is exactly 453.59237 g'),
    ('CONVERT', '1;"pc";"ly"'): ('3.2615637771674333', 'parsec 3.085677581491367e16 m over light year 9460730472580800 m'),
    ('CONVERT', '1;"at";"Pa"'): ('101325', '"at" is a name of the standard atmosphere'),
    ('CONVERT', '1;"HP";"W"'): ('745.6998715822702', 'the mechanical horsepower factor'),
    ('CONVERT', '1;"BTU";"J"'): ('1055.05585262', 'the international table BTU'),
    ('CONVERT', '1;"atm";"mmHg"'): ('759.9998917256112', '101325 Pa over 133.322387415 Pa'),
    ('CONVERT', '1;"kcal";"J"'): ('4186.8', 'the international table calorie 4.1868 J'),
    ('CONVERT', '1;"lbf";"N"'): ('4.4482216152605', 'the pound-force factor'),
    ('CONVERT', '1;"kim";"m"'): ('#N/A', 'no binary prefix on metres'),
    ('CONVERT', '1;"m";"sec"'): ('#N/A', 'categories differ'),
    ('CONVERT', '1;"Km";"m"'): ('#N/A', 'K is no prefix'),
    ('CONVERT', '1;"kmph";"mph"'): ('#N/A', 'mph accepts no prefix'),
    ('CONVERT', '1;1;"m"'): ('#N/A', 'the unit 1 is not found'),
    ('COUPNUM', '-1;39767;2'): ('#NUM!', 'a date below 0'),
    ('ACCRINT', '39508;39691;39569;0.1;1000;2;0;FALSE'): (
        '16.666666666666664', "Calc's ACCRINT takes no calc_method; first_interest after settlement accrues from issue,"
                              ' as the seven-argument form'),
    ('ACCRINT', '38777;38960;39569;0.1;1000;2;0;FALSE'): (
        '16.944444444444443', "Calc's ACCRINT takes no calc_method; from the coupon of 2008-02-29: 30/360 US days 61,"
                              ' 61/180 of 1000 x 0.1/2 (worked by hand)'),
    ('ACCRINT', '38777;38960;39569;0.1;1000;2;0'): (
        '216.11111111111111', 'the accrual sums 30/360 days per coupon period: 180 + 178 + 180 + 179 + 61 = 778 days'
                              ' of 180 (worked by hand)'),
    ('ACCRINT', '38777;38960;39569;0.1;1000;4;1'): (
        '216.57608695652175', 'actual days per coupon period over its actual length: 91/92 + 7 + 62/92 quarters'
                              ' (worked by hand)'),
    ('ACCRINTM', '44986;45352;0.1;1000;1'): ('100', 'actual/actual: 2023-03-01 to 2024-03-01 is one year of 366 days'),
    ('ACCRINTM', '44927;45658;0.1;1000;1'): (
        '200.09124087591243', 'actual/actual over two years: 731 days over the average year (365 + 366 + 365)/3'),
    ('ACCRINTM', '39141;39172;0.1;1000;0'): ('8.333333333333334', '30/360 US: 28 February to 31 March 2007 is 30 days'),
    ('ACCRINTM', '39113;39141;0.1;1000;4'): ('7.777777777777778', '30/360 European: 31 January to 28 February is 28 days'),
    ('ACCRINTM', '43968;44258;0.07;1000;1'): (
        '55.61643835616438', 'actual/actual within a year: no 29 February between the dates, so 290/365'),
    ('RECEIVED', '39107;46553;1000;0.1'): ('#NUM!', 'a divisor 1 - discount x F at or below 0'),
    ('TBILLPRICE', '39538;39904;0.09'): ('#NUM!', 'maturity more than one year after settlement'),
    ('TBILLPRICE', '39507;39873;0.05'): ('#NUM!', 'one year after 2008-02-29 is 2009-02-28'),
    ('TBILLPRICE', '39538;39903;0.09'): ('90.875', 'actual days, 365: 100 (1 - 0.09 x 365/360)'),
    ('TBILLPRICE', '39507;39872;0.05'): ('94.93055555555556', 'actual days, 365: 100 (1 - 0.05 x 365/360)'),
    ('TBILLEQ', '39538;39720;0.0914'): ('0.09715894330584461', '182 days: 365 d/(360 - d x 182)'),
    ('TBILLEQ', '39538;39721;0.0914'): ('0.09717191339563704', '183 days: the quadratic form (worked by hand)'),
    ('TBILLEQ', '39538;39873;0.05'): ('0.052539934540441584', '335 days: the quadratic form (worked by hand)'),
    ('PRICE', '39493;39583;0.0575;0.065;100;2;0'): (
        '99.792512300123', 'one coupon left: (100 + C)/(1 + yld (DSC/E)/f) - C A/E (worked by hand)'),
    ('YIELD', '39493;39583;0.0575;99.5;100;2;0'): ('0.0767801857585145', 'one coupon left: the closed form (worked by hand)'),
    ('YIELD', '39493;43054;0.0575;1E-30;100;2;0'): (
        '9.656854249493723', 'the price less accrued interest falls below pr at a high yield, so a bracket exists (worked by hand)'),
    ('DURATION', '39448;42370;0.08;0.09;2;1'): ('5.993774955545185', 'settlement on a coupon date: t_k = k exactly (worked by hand)'),
    ('MDURATION', '39448;42370;0.08;0.09;2;1'): ('5.735669813918838', 'DURATION/(1 + yld/f) (worked by hand)'),
    ('ODDFPRICE', '39763;44256;39736;39873;0.0785;0.0625;100;2;0'): (
        '113.59920582823823', 'Calc gives #VALUE!; an independent Python rendering of the odd-first rules'),
    ('ODDFPRICE', '39763;44256;39736;39873;0.0785;0.0625;100;2;1'): (
        '113.59771747407882', 'Calc gives #VALUE!; an independent Python rendering of the odd-first rules'),
    ('ODDFYIELD', '39763;44256;39736;39873;0.0575;84.5;100;2;0'): (
        '0.07724554159781749', 'Calc gives #VALUE!; an independent Python rendering of the odd-first rules'),
    ('ODDFYIELD', '39763;44256;39736;39873;0.0575;84.5;100;2;1'): (
        '0.07724706259792335', 'Calc gives #VALUE!; an independent Python rendering of the odd-first rules'),
    ('ODDLPRICE', '39485;39614;39370;0.0375;0.0405;100;2;1'): (
        '99.87916768152911', 'actual/actual quasi-coupon periods of 183 days: DC 1 + 61/183, A 115/183,'
                             ' DSC 129/183 (worked by hand)'),
    ('EUROCONVERT', '1;"dem ";"eur"'): ('0.51', 'codes are trimmed and compared ignoring case'),
    ('EUROCONVERT', '100;"FRF";"DEM";FALSE;3'): ('29.73', '100/6.55957 = 15.2449 to 3 digits 15.2, x 1.95583 = 29.728'),
    ('EUROCONVERT', '100;"FRF";"DEM";FALSE;2'): ('#VALUE!', 'a triangulation precision below 3'),
    ('EUROCONVERT', '1;"USD";"EUR"'): ('#VALUE!', 'an unknown currency code'),
    ('AMORDEGRC', '2400;39679;39813;300;6;0.15;1'): (
        '158', 'the remaining value turns negative in period 5, one before the last: half the book value (worked by hand)'),
}

# Cases whose result may differ from Calc's in more than the last digits:
# (function, arguments) -> (relative tolerance, why).
TOLERANCES = {
    ('BINOM.DIST', '5000;20000;0.25;TRUE'): (
        '1e-10', 'above 10000 trials through the incomplete beta function, whose prefactor carries'
                 ' exp of logs near 1e5 (exact 0.50380014499553850)'),
    ('RATE', '48;-200;8000'): ('1e-10', 'Calc stops its iteration earlier (exact root 0.0077014724882020438)'),
    ('RATE', '360;-1000;150000;0;0;0.01'): ('1e-10', 'Calc stops its iteration earlier'),
    ('BESSELJ', '0.5;10'): ('1e-2', "Bessel's integral by the rectangle rule is accurate to about 1e-16 absolute, so"
                                    ' tiny values keep few digits (exact 2.6131773608228031e-13)'),
    ('BESSELK', '1.5;1'): ('1e-7', "Calc's value is the less accurate (exact 0.27738780045684382)"),
    ('BESSELK', '0.1;0'): ('1e-7', "Calc's value is the less accurate (exact 2.4270690247020166)"),
    ('BESSELK', '5;2'): ('1e-7', "Calc's value is the less accurate (exact 0.0053089437122234600)"),
    ('BESSELK', '20;3'): ('1e-6', "Calc's value is the less accurate (exact 7.1489666920154838e-10)"),
}

# Calc's names of functions it spells differently.
CALC_NAMES = {'SKEW.P': 'SKEWP', 'BINOM.DIST.RANGE': 'B', 'EFFECT': 'EFFECT_ADD', 'PDURATION': 'DURATION', 'RRI': 'ZGZ', 'CONVERT': 'com.sun.star.sheet.addin.Analysis.getConvert'}
# Functions of Calc's analysis add-in, reached by their programmatic names.
for _name in ('COUPDAYBS', 'COUPDAYS', 'COUPDAYSNC', 'COUPNCD', 'COUPPCD', 'COUPNUM', 'ACCRINT', 'ACCRINTM', 'AMORLINC',
              'AMORDEGRC', 'DISC', 'PRICEDISC', 'YIELDDISC', 'INTRATE', 'RECEIVED', 'TBILLPRICE', 'TBILLYIELD', 'TBILLEQ',
              'PRICEMAT', 'YIELDMAT', 'PRICE', 'YIELD', 'DURATION', 'MDURATION', 'ODDFPRICE', 'ODDFYIELD', 'ODDLPRICE',
              'ODDLYIELD'):
    CALC_NAMES[_name] = 'com.sun.star.sheet.addin.Analysis.get' + _name.capitalize()

ERRORS = {502: '#NUM!', 503: '#NUM!', 504: '#VALUE!', 519: '#VALUE!', 532: '#DIV/0!', 524: '#REF!', 525: '#NAME?',
          32767: '#N/A', 511: '#VALUE!', 523: '#NUM!'}


def split_top(text):
    """The arguments of a case, split at ";" outside braces and quotes."""
    parts, depth, quoted, current = [], 0, False, ''
    for c in text:
        quoted = not quoted if c == '"' else quoted
        depth += (c == '{') - (c == '}') if not quoted else 0
        if c == ';' and depth == 0 and not quoted:
            parts.append(current)
            current = ''
        else:
            current += c
    return parts + [current]


def literal_arguments(text):
    """Arithmetic written in a case (0.08/12, 10*365) as the double it gives,
    so that the table holds plain literals."""
    out = []
    for arg in split_top(text):
        if re.fullmatch(r'[0-9.]+([*/][0-9.]+)+', arg):
            arg = number_text(eval(arg))  # noqa: S307 (digits and * / only)
        out.append(arg)
    return ';'.join(out)


def number_text(x):
    text = repr(float(x))
    return text[:-2] if text.endswith('.0') else text


def cell_text(cell):
    error = cell.getError()
    if error:
        shown = cell.getString()
        return shown if shown.startswith('#') else ERRORS.get(error, 'Err:%d' % error)
    if cell.FormulaResultType2 == 2:  # a text result
        return '"' + cell.getString() + '"'
    return number_text(cell.getValue())


def connect(port):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
    for _ in range(60):
        try:
            return resolver.resolve('uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext' % port)
        except Exception:
            time.sleep(1)
    raise SystemExit('LibreOffice did not answer')


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        raise SystemExit('usage: gen-function-reference.py {%s}' % '|'.join(CASES))
    cases = CASES[sys.argv[1]]
    port = 2093
    office = subprocess.Popen(
        ['/usr/lib/libreoffice/program/soffice', '--headless', '--invisible', '--nologo', '--norestore',
         '-env:UserInstallation=file:///tmp/lo-profile-stats', '--accept=socket,host=127.0.0.1,port=%d;urp;' % port],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        ctx = connect(port)
        desktop = ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
        hidden = PropertyValue()
        hidden.Name, hidden.Value = 'Hidden', True
        doc = desktop.loadComponentFromURL('private:factory/scalc', '_blank', 0, (hidden,))
        sheet = doc.Sheets.getByIndex(0)
        placed = []
        row = 0
        for case in cases:
            name, args = case[0], literal_arguments(case[1])
            rows, cols = case[2] if len(case) > 2 else (1, 1)
            formula = '=%s(%s)' % (CALC_NAMES.get(name, name), args)
            if len(case) > 2:
                sheet.getCellRangeByPosition(0, row, cols - 1, row + rows - 1).setArrayFormula(formula)
            else:
                sheet.getCellByPosition(0, row).setFormula(formula)
            placed.append((name, args, row, rows, cols))
            row += rows + 1
        doc.calculateAll()
        out = sys.stdout
        out.write('# function\targuments\tcalc\texpected\trel_tol\tnote\n')
        for name, args, top, rows, cols in placed:
            if rows == 1 and cols == 1:
                calc = cell_text(sheet.getCellByPosition(0, top))
            else:
                calc = '{' + '|'.join(';'.join(cell_text(sheet.getCellByPosition(c, top + r)) for c in range(cols))
                                      for r in range(rows)) + '}'
            expected, note = DIFFERENCES.get((name, args), (calc, ''))
            tolerance, why = TOLERANCES.get((name, args), ('1e-12', ''))
            if (name, args) in EXACT_SPREADS:
                exact = exact_spread(name, args)
                expected, tolerance = number_text(exact), '1e-15'
                off = abs(float(calc) - exact) if calc[0].isdigit() else math.inf
                if off > 1e-15 * abs(exact):
                    why = "Calc's answer is further off, relatively %.1e" % (off / abs(exact))
            note = '; '.join(x for x in (note, why) if x)
            out.write('\t'.join([name, args, calc, expected, tolerance, note]) + '\n')
        doc.close(True)
    finally:
        try:
            desktop.terminate()
        except Exception:
            pass
        office.wait(timeout=60)


if __name__ == '__main__':
    main()
