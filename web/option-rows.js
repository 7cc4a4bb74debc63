// How a window's rows of options move apart for a finger: each row, every control below a frame
// of rows and the client area move or grow by whole pitches of the spread, which the style sheet
// gives as --row-spread (0 where no finger points).

const spread = (steps) => `calc(var(--row-spread) * ${steps})`;

// Marks the controls of the window's client area with how many pitches of the spread lie above
// them and within them, measured at the design's size. Returns the rows' pitch in design pixels
// and how many pitches lie above the lowest row, or null where the window has no rows.
export function markOptionRows({ section, client }) {
    const scale = section.style.getPropertyValue('--px');
    section.style.setProperty('--px', '1px');
    try {
        const frames = [...client.querySelectorAll(':scope > fieldset')].map((frame) => ({
            frame, bottom: frame.offsetTop + frame.offsetHeight,
            rows: [...frame.querySelectorAll(':scope > .option')]
                .sort((a, b) => a.offsetTop - b.offsetTop),
        })).filter(({ rows }) => rows.length > 1);
        if (frames.length === 0) {
            return null;
        }
        const rowPitch = Math.min(...frames.map(({ rows }) => rows[1].offsetTop - rows[0].offsetTop));
        for (const { rows } of frames) {
            rows.forEach((row, at) => {
                row.style.setProperty('--row-steps', String(at));
                row.style.setProperty('--row-height', String(row.offsetHeight));
            });
        }
        // What lies below a frame of rows moves down as far as the frame grows.
        let rowSteps = 0;
        for (const control of client.children) {
            const above = frames.filter(({ frame, bottom }) => frame !== control &&
                                        bottom <= control.offsetTop)
                .reduce((steps, { rows }) => steps + rows.length - 1, 0);
            const own = frames.find(({ frame }) => frame === control);
            const within = own ? own.rows.length - 1 : 0;
            if (above > 0) {
                control.style.marginTop = spread(above);
            }
            if (within > 0) {
                control.style.paddingBottom = spread(within);
            }
            rowSteps = Math.max(rowSteps, above + within);
        }
        client.style.paddingBottom = spread(rowSteps);
        return { rowPitch, rowSteps };
    } finally {
        if (scale) {
            section.style.setProperty('--px', scale);
        } else {
            section.style.removeProperty('--px');
        }
    }
}
