/*
 * Instantiates `roots::solve` for double and passes the arguments on unchanged.
 */
#include "trace/contrast.h"

roots::reached_in<double> solve_double(roots::method m, double lim1, double lim2, double epsil)
{
    return roots::solve<double>(m, lim1, lim2, epsil);
}
