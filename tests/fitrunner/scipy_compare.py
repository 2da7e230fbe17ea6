#!/usr/bin/env python3
"""fitrunner against scipy.optimize.curve_fit on the noisy synthetic fit of
the engine's tests: three "gaussian" peaks sharing the scale a, the position
factor b and the width c on a "background" (sphere) baseline of its own
slope a and radius b, all points weighted alike. The model below is written
from the formulas of the fit functions, not taken from the engine.

usage: scipy_compare.py FITRUNNER WRITE_SYNTHETIC_FIT FOLDER
Exit 0 when both agree, 1 when not, 77 (skipped) when scipy is missing.
"""
import subprocess
import sys
from pathlib import Path

try:
    import numpy as np
    from scipy.optimize import curve_fit
except ImportError as missing:
    print(f"skipped: {missing} (Debian: python3-scipy)")
    sys.exit(77)

# Both minimise the same χ² = Σ (y − model)² from the same start values, so
# they differ only by where each stops. fitrunner stops when every step is
# below 1e-6 of its parameter, and the steps shrink quadratically at the
# end; along the baseline's slope the noise leaves χ² flat to its last bits
# over about 4e-7 of the value. curve_fit (MINPACK) stops at relative
# changes of 1.5e-8. Parameters agreeing to 1e-5 of their value or 1e-3 of
# their standard error leave that room tenfold; a wrong formula, weight or
# parameter binding moves a parameter by far more than a standard error.
PARAM_TOLERANCE_RELATIVE = 1e-5
PARAM_TOLERANCE_SIGMAS = 1e-3
# Both standard errors are √(C_kk·χ²/(N − p)) with C = (JᵀJ)⁻¹ from a
# forward-difference Jacobian with steps of about 1e-8 relative, at points
# that differ by the tolerance above. For the strongly correlated slope and
# radius of the baseline (JᵀJ)⁻¹ magnifies the differencing errors: those
# two agree to about 2e-5, the peaks' to the 6 digits of the result log.
# 1e-4 relative leaves room for that; counting N instead of N − p degrees
# of freedom is 5e-3 off here, a weight applied twice far more.
ERROR_TOLERANCE_RELATIVE = 1e-4


def gaussian(x, a, b, c, d, e, f):
    """The "gaussian" peak: a·d·exp(−((x − β)/(c + f·β))²) with β = b·e."""
    beta = b * e
    return a * d * np.exp(-(((x - beta) / (c + f * beta)) ** 2))


def sphere(x, a, b):
    """The "background" baseline: (5/32)·a·x·(2b − x)²·(4b + x)/b⁵."""
    return 5.0 / 32.0 * a * x * (2.0 * b - x) ** 2 * (4.0 * b + x) / b**5


def read_config(path):
    """The header values and the blocks of a fitting configuration file,
    each block a dict of its lines ("function", "a", …)."""
    header, blocks = {}, []
    for line in path.read_text().splitlines():
        key, colon, value = line.partition(":")
        if not colon:
            continue
        if key == "function":
            blocks.append({})
        (blocks[-1] if blocks else header)[key] = value.strip()
    return header, blocks


def read_result_log(path):
    """(value, standard error) by "function letter" from fitrunner's log."""
    fitted = {}
    for line in path.read_text().splitlines():
        function, letter, value, error, role = line.split("\t")
        if role != "const":
            fitted[f"{function} {letter}"] = (float(value), float(error))
    return fitted


def main(fitrunner, writer, folder):
    folder = Path(folder)
    subprocess.run([writer, folder], check=True)
    config, data, log = folder / "conffit.txt", folder / "exp.dat", folder / "resfile.txt"
    run = subprocess.run([fitrunner, config, data, log], capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.startswith("0 converged"):
        print(f"fitrunner failed ({run.returncode}): {run.stdout}{run.stderr}")
        return 1

    header, blocks = read_config(config)
    peaks = [b for b in blocks if b["function"] == "gaussian"]
    (baseline,) = [b for b in blocks if b["function"] == "background"]
    shapes = [(float(p["d"]), float(p["e"]), float(p["f"])) for p in peaks]

    def model(x, a, b, c, slope, radius):
        return sum(gaussian(x, a, b, c, d, e, f) for d, e, f in shapes) + sphere(x, slope, radius)

    x, y = np.loadtxt(data, unpack=True)
    inside = (x >= float(header["dataMin"])) & (x <= float(header["dataMax"]))
    start = [float(header[k]) for k in ("cmn_a", "cmn_b", "cmn_c")]
    start += [float(baseline["a"]), float(baseline["b"])]
    values, covariance = curve_fit(model, x[inside], y[inside], p0=start)
    errors = np.sqrt(np.diag(covariance))

    engine = read_result_log(log)
    names = [f"{peaks[0]['name']} {k}" for k in "abc"] + [f"{baseline['name']} {k}" for k in "ab"]
    failed = False
    for name, value, error in zip(names, values, errors):
        engine_value, engine_error = engine[name]
        value_ok = abs(engine_value - value) <= max(
            PARAM_TOLERANCE_RELATIVE * abs(value), PARAM_TOLERANCE_SIGMAS * error
        )
        error_ok = abs(engine_error - error) <= ERROR_TOLERANCE_RELATIVE * error
        failed |= not (value_ok and error_ok)
        print(
            f"{'ok  ' if value_ok and error_ok else 'FAIL'} {name}: fitrunner {engine_value:.10g} ± "
            f"{engine_error:.6g}, curve_fit {value:.10g} ± {error:.6g}"
        )
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
