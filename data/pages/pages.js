// Moves between the game's own pages inside the page window. Links and buttons of a page run
// game commands, so a page that only leads to another page is an element with data-page.
document.addEventListener('DOMContentLoaded', function () {
    document.querySelectorAll('[data-page]').forEach(function (element) {
        var go = function () { window.location.href = element.getAttribute('data-page'); };
        element.setAttribute('role', 'link');
        element.setAttribute('tabindex', '0');
        element.addEventListener('click', go);
        element.addEventListener('keydown', function (event) {
            if (event.key === 'Enter' || event.key === ' ') go();
        });
    });
});
