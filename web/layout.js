// Where the shown windows go: a pure function of the room on the screen and the windows' sizes.

// The room between the windows, in design pixels at the chosen scale.
export const Gap = 8;

// The arrangements the shown windows can take: one column, one row, or the first window beside
// a column of the others; the one whose scale is largest wins, never above 1. Places are in
// design pixels, as are the windows' outer sizes; the scale turns them into CSS pixels.
export function arrange(room, sizes) {
    if (sizes.length === 0) {
        return { places: [], scale: 1, width: 0, height: 0 };
    }
    const column = (items, x, y) => {
        let top = y;
        return items.map((item) => {
            const at = { x, y: top };
            top += item.height + Gap;
            return at;
        });
    };
    const extent = (places) => ({
        width: Math.max(...sizes.map((item, at) => places[at].x + item.width)),
        height: Math.max(...sizes.map((item, at) => places[at].y + item.height)),
    });
    const arrangements = [column(sizes, 0, 0)];
    let left = 0;
    arrangements.push(sizes.map((item) => {
        const at = { x: left, y: 0 };
        left += item.width + Gap;
        return at;
    }));
    if (sizes.length === 3) {
        const right = sizes[0].width + Gap;
        arrangements.push([{ x: 0, y: 0 }, ...column(sizes.slice(1), right, 0)]);
    }
    let best = null;
    for (const places of arrangements) {
        const { width, height } = extent(places);
        const scale = Math.min(1, room.width / width, room.height / height);
        // At equal scales the lower arrangement wins: side by side where there is room.
        if (!best || scale > best.scale + 1e-9 ||
            (scale > best.scale - 1e-9 && height < best.height)) {
            best = { places, scale, width, height };
        }
    }
    return best;
}
